#include "platform/render/MeshPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "platform/core/math/Mathf.h"
#include "platform/render/CameraView.h"
#include "platform/render/DrawList.h"
#include "platform/render/GpuMeshCache.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/ShadowPass.h"

namespace ty::render_detail {

namespace {
// The variants are chosen by defines (SHADOWS 0 none, 1 one tap, 2 soft; UNLIT): the
// software rasteriser pays for every instruction of a branch it cannot skip.
const char* kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
uniform vec3 uCamPos;
uniform vec3 uCamFwd;
out vec3 vNormal;
out vec4 vColor;
out vec3 vShadow;
out float vDepth;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vec3 n = normalize(uNormalMat * aNormal);
    vNormal = n;
    vColor = aColor;
    // Orthographic light: no divide needed, and the coordinates interpolate exactly.
    vShadow = (uLightViewProj * vec4(w.xyz + n * uNormalOffset, 1.0)).xyz * 0.5 + 0.5;
    // Fog by depth along the view, which (unlike radial distance) is exact per vertex.
    vDepth = dot(w.xyz - uCamPos, uCamFwd);
    gl_Position = uViewProj * w;
}
)";

const char* kLitFs = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vShadow;
in float vDepth;
uniform vec4 uTint;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, 1 / (end - start), on
uniform float uEmission;
out vec4 fragColor;
void main() {
    vec4 base = vColor * uTint;
#if UNLIT
    vec3 c = base.rgb;
#else
    vec3 n = normalize(vNormal);
    float ndl = dot(n, -uLightDir);
    float shade = max(ndl, 0.0);
#if SHADOWS > 0
    vec3 p = vShadow;
    if (shade > 0.0 && p.z < 1.0 && all(greaterThan(p.xy, vec2(0.0))) && all(lessThan(p.xy, vec2(1.0)))) {
#if SHADOWS == 1
        float sh = texture(uShadowMap, p);
#else
        // Four bilinear compares a texel apart: a 3 x 3 texel soft edge.
        float t = uShadowTexel;
        float sh = 0.25 * (texture(uShadowMap, p + vec3(-t, -t, 0.0)) + texture(uShadowMap, p + vec3(t, -t, 0.0)) +
                           texture(uShadowMap, p + vec3(-t, t, 0.0)) + texture(uShadowMap, p + vec3(t, t, 0.0)));
#endif
        shade *= mix(1.0, sh, uShadowStrength);
    }
#endif
    vec3 amb = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
    // A little wrap keeps the unlit side from going flat.
    float wrap = max(ndl * 0.5 + 0.5, 0.0) * 0.12;
    vec3 c = base.rgb * (amb + uLightColor * (shade + wrap) + uEmission);
    // Soft shoulder instead of a hard clip, so bright sunlit colours keep their shading.
    vec3 over = max(c - 0.8, 0.0);
    c = min(c, 0.8) + 0.2 * over / (over + 0.2);
#endif
    float f = clamp((vDepth - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    fragColor = vec4(mix(c, uFogColor, f), base.a);
}
)";

void NormalMatrix(const Matrix4x4& model, float out[9]) {
    Matrix4x4 inv = model.inverse();
    // Transpose of the inverse, upper 3x3, column-major.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv.at(c, r);
}

bool Blended(const DrawItem& it) { return it.renderer->material.color.a < 1.0f; }
}  // namespace

MeshPass::MeshPass() {
    for (int k = 0; k < 4; ++k) {
        std::string prefix = "#version 330 core\n#define SHADOWS " + std::to_string(k < 3 ? k : 0) +
                             "\n#define UNLIT " + std::to_string(k == 3 ? 1 : 0) + "\n";
        LitProgram& L = lit_[k];
        L.id = BuildShaderProgram(kLitVs, kLitFs, prefix);
        auto loc = [&](const char* name) { return glGetUniformLocation(L.id, name); };
        L.model = loc("uModel");
        L.viewProj = loc("uViewProj");
        L.normalMat = loc("uNormalMat");
        L.lightViewProj = loc("uLightViewProj");
        L.normalOffset = loc("uNormalOffset");
        L.camPos = loc("uCamPos");
        L.camFwd = loc("uCamFwd");
        L.tint = loc("uTint");
        L.lightDir = loc("uLightDir");
        L.lightColor = loc("uLightColor");
        L.ambSky = loc("uAmbSky");
        L.ambGround = loc("uAmbGround");
        L.shadowMap = loc("uShadowMap");
        L.shadowStrength = loc("uShadowStrength");
        L.shadowTexel = loc("uShadowTexel");
        L.fogColor = loc("uFogColor");
        L.fog = loc("uFog");
        L.emission = loc("uEmission");
    }
}

MeshPass::~MeshPass() {
    for (auto& L : lit_) glDeleteProgram(L.id);
}

void MeshPass::Begin(const CameraView& view, const RenderSettings& rs,
                     const SceneLighting& lighting, const ShadowPass& shadows, const ShadowMap& map,
                     int shadowMode) {
    shadowMode_ = shadowMode;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // clockwise seen from the front, the engine's convention
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadows.texture());
    const Vector3 camPos = view.position, camFwd = view.forward, lightDir = lighting.direction;
    const Light* light = lighting.light;
    float fogRange = std::max(rs.fogEnd - rs.fogStart, 0.001f);
    for (LitProgram& L : lit_) {
        glUseProgram(L.id);
        glUniformMatrix4fv(L.viewProj, 1, GL_FALSE, view.viewProj.m);
        glUniformMatrix4fv(L.lightViewProj, 1, GL_FALSE, map.lightViewProj.m);
        glUniform1f(L.normalOffset, map.texelWorld * 1.5f);
        glUniform3f(L.camPos, camPos.x, camPos.y, camPos.z);
        glUniform3f(L.camFwd, camFwd.x, camFwd.y, camFwd.z);
        glUniform3f(L.lightDir, lightDir.x, lightDir.y, lightDir.z);
        SetUniformColor3(L.lightColor, lighting.color);
        SetUniformColor3(L.ambSky, rs.ambientSky);
        SetUniformColor3(L.ambGround, rs.ambientGround);
        glUniform1i(L.shadowMap, 0);
        glUniform1f(L.shadowStrength, light ? Mathf::Clamp01(light->shadowStrength) : 0.0f);
        glUniform1f(L.shadowTexel, 1.0f / static_cast<float>(shadows.size()));
        SetUniformColor3(L.fogColor, rs.fogColor);
        glUniform3f(L.fog, rs.fogStart, 1.0f / fogRange, rs.fog ? 1.0f : 0.0f);
    }
}

void MeshPass::DrawOpaque(const std::vector<DrawItem>& items, RenderStats& stats) {
    std::vector<const DrawItem*> opaque;
    for (const DrawItem& it : items)
        if (!Blended(it)) opaque.push_back(&it);
    std::sort(opaque.begin(), opaque.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->distance < b->distance; });
    DrawSorted(opaque, stats);
}

void MeshPass::DrawBlended(const std::vector<DrawItem>& items, RenderStats& stats) {
    std::vector<const DrawItem*> blended;
    for (const DrawItem& it : items)
        if (Blended(it)) blended.push_back(&it);
    if (blended.empty()) return;
    std::sort(blended.begin(), blended.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->distance > b->distance; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawSorted(blended, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void MeshPass::DrawSorted(std::vector<const DrawItem*>& items, RenderStats& stats) {
    DrawState last;
    for (const DrawItem* it : items) Draw(*it, last, stats);
}

void MeshPass::Draw(const DrawItem& it, DrawState& last, RenderStats& stats) {
    const Material& mat = it.renderer->material;
    const LitProgram& L = lit_[mat.unlit ? 3 : (it.renderer->receiveShadows ? shadowMode_ : 0)];
    if (&L != last.program) {
        glUseProgram(L.id);
        last.program = &L;
        last.tint = Color(-1, -1, -1, -1);
        last.emission = -1.0f;
    }
    glUniformMatrix4fv(L.model, 1, GL_FALSE, it.model.m);
    float nm[9];
    NormalMatrix(it.model, nm);
    glUniformMatrix3fv(L.normalMat, 1, GL_FALSE, nm);
    if (!(mat.color == last.tint)) {
        glUniform4f(L.tint, mat.color.r, mat.color.g, mat.color.b, mat.color.a);
        last.tint = mat.color;
    }
    if (mat.emission != last.emission) glUniform1f(L.emission, last.emission = mat.emission);
    if (GLenum front = it.mesh->counterClockwise ? GL_CCW : GL_CW; front != last.front)
        glFrontFace(last.front = front);
    glBindVertexArray(it.mesh->vao);
    glDrawElements(GL_TRIANGLES, it.mesh->count, it.mesh->indexType, nullptr);
    ++stats.drawCalls;
    stats.triangles += it.mesh->count / 3;
}

}  // namespace ty::render_detail
