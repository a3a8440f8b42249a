#include "platform/render/SkyPass.h"

#include <epoxy/gl.h>

#include "platform/render/CameraView.h"
#include "platform/render/DrawList.h"
#include "platform/render/Light.h"
#include "platform/render/ShaderProgram.h"

namespace ty::render_detail {

namespace {
const char* kSkyVs = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
out vec3 vDir;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    // The view ray is linear across the screen, so the corners' rays interpolate exactly.
    vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = w.xyz / w.w - uCamPos;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
const char* kSkyFs = R"(#version 330 core
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    // Powers by repeated squaring: the software rasteriser's pow() is costly.
    vec3 d = normalize(vDir);
    vec3 c = d.y > 0.0 ? mix(uHorizon, uTop, sqrt(d.y))
                       : mix(uHorizon, uGround, smoothstep(0.0, 0.35, -d.y));
    float s = max(dot(d, uSunDir), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
    float s64 = s32 * s32, s128 = s64 * s64, s256 = s128 * s128, s512 = s256 * s256;
    c += uSunColor * (s512 * 0.9 + s8 * s4 * 0.12);
    fragColor = vec4(c, 1.0);
}
)";
}  // namespace

SkyPass::SkyPass() {
    program_ = BuildShaderProgram(kSkyVs, kSkyFs);
    invViewProj_ = glGetUniformLocation(program_, "uInvViewProj");
    camPos_ = glGetUniformLocation(program_, "uCamPos");
    top_ = glGetUniformLocation(program_, "uTop");
    horizon_ = glGetUniformLocation(program_, "uHorizon");
    ground_ = glGetUniformLocation(program_, "uGround");
    sunDir_ = glGetUniformLocation(program_, "uSunDir");
    sunColor_ = glGetUniformLocation(program_, "uSunColor");
    glGenVertexArrays(1, &emptyVao_);
}

SkyPass::~SkyPass() {
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &emptyVao_);
}

void SkyPass::Draw(const CameraView& view, const RenderSettings& rs,
                   const SceneLighting& lighting) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    Matrix4x4 inv = view.viewProj.inverse();
    glUniformMatrix4fv(invViewProj_, 1, GL_FALSE, inv.m);
    glUniform3f(camPos_, view.position.x, view.position.y, view.position.z);
    SetUniformColor3(top_, rs.skyTop);
    SetUniformColor3(horizon_, rs.skyHorizon);
    SetUniformColor3(ground_, rs.skyGround);
    const Vector3 d = lighting.direction;
    glUniform3f(sunDir_, -d.x, -d.y, -d.z);
    SetUniformColor3(sunColor_, lighting.light ? lighting.light->color : Color::white());
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

}  // namespace ty::render_detail
