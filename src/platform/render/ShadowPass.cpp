#include "platform/render/ShadowPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/CameraView.h"
#include "platform/render/DrawList.h"
#include "platform/render/GpuMeshCache.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderProgram.h"

namespace ty::render_detail {

namespace {
const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); }
)";
const char* kDepthFs = R"(#version 330 core
void main() {}
)";
}  // namespace

ShadowPass::ShadowPass(int mapSize) {
    program_ = BuildShaderProgram(kDepthVs, kDepthFs);
    mvp_ = glGetUniformLocation(program_, "uMvp");

    size_ = std::max(256, mapSize);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("renderer: the shadow map framebuffer is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowPass::~ShadowPass() {
    glDeleteProgram(program_);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

ShadowMap ShadowPass::Draw(const CameraView& view, const RenderSettings& rs,
                           const SceneLighting& lighting, const std::vector<DrawItem>& casters,
                           RenderStats& stats) {
    TY_ASSERT(lighting.light, "draw shadows only for a scene light");
    const Camera& cam = view.camera;
    const Vector3 lightDir = lighting.direction;
    ShadowMap map;

    // A sphere around the view's frustum up to the shadow distance.
    float dist = std::min(rs.shadowDistance, cam.farClipPlane);
    float nearD = cam.nearClipPlane;
    Vector3 corners[8];
    int k = 0;
    for (float d : {nearD, dist})
        for (float y : {0.0f, 1.0f})
            for (float x : {0.0f, 1.0f}) corners[k++] = cam.ViewportToWorldPoint({x, y, d});
    Vector3 center;
    for (auto& c : corners) center += c;
    center = center / 8.0f;
    float radius = 0.0f;
    for (auto& c : corners) radius = std::max(radius, (c - center).magnitude());
    radius = std::ceil(radius);
    Quaternion lrot = lighting.light->transform().rotation();
    // Snap the centre to whole texels in light space so shadows do not crawl as the camera
    // moves.
    map.texelWorld = 2.0f * radius / static_cast<float>(size_);
    Vector3 lr = lrot * Vector3::right(), lu = lrot * Vector3::up();
    float cx = std::floor(Vector3::Dot(center, lr) / map.texelWorld) * map.texelWorld;
    float cy = std::floor(Vector3::Dot(center, lu) / map.texelWorld) * map.texelWorld;
    float cz = Vector3::Dot(center, lightDir);
    Vector3 snapped = lr * cx + lu * cy + lightDir * cz;
    const float backReach = 80.0f;  // casters behind the view (tall things, the sun low)
    Vector3 eye = snapped - lightDir * (radius + backReach);
    Matrix4x4 lview = ViewMatrixFromPose(eye, lrot);
    Matrix4x4 lproj =
        Matrix4x4::Orthographic(-radius, radius, -radius, radius, 0.1f, 2.0f * radius + backReach);
    map.lightViewProj = lproj * lview;
    Frustum lf(map.lightViewProj);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // thin and open meshes cast too
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(program_);
    for (const DrawItem& it : casters) {
        if (!lf.Sees(it.center, it.radius)) continue;
        Matrix4x4 mvp = map.lightViewProj * it.model;
        glUniformMatrix4fv(mvp_, 1, GL_FALSE, mvp.m);
        glBindVertexArray(it.mesh->vao);
        glDrawElements(GL_TRIANGLES, it.mesh->count, it.mesh->indexType, nullptr);
        ++stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return map;
}

}  // namespace ty::render_detail
