#include "platform/render/EffectsPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/math/Mathf.h"
#include "platform/render/CameraView.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderProgram.h"

namespace ty::render_detail {

namespace {
const char* kFxVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
const char* kFxFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
    // Particles get a soft round edge; lines sit at the centre (0.5, 0.5) and stay solid.
    float r = length(vUv * 2.0 - 1.0);
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a <= 0.003) discard;
    vec3 c = vColor.rgb;
    if (uFog.z > 0.5) {
        float d = length(vWorld - uCamPos);
        c = mix(c, uFogColor, clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0));
    }
    fragColor = vec4(c, a);
}
)";

struct FxVertex {
    float pos[3];
    float uv[2];
    float color[4];
};

// Two triangles a-b-c, a-c-d; `uv` spans the quad (particles) or pins the centre (lines).
void PushQuad(std::vector<FxVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color ca,
              Color cb, Color cc, Color cd, bool uv) {
    auto v = [&](Vector3 p, float u, float t, Color col) {
        FxVertex x{{p.x, p.y, p.z}, {uv ? u : 0.5f, uv ? t : 0.5f}, {col.r, col.g, col.b, col.a}};
        out.push_back(x);
    };
    v(a, 0, 0, ca);
    v(b, 1, 0, cb);
    v(c, 1, 1, cc);
    v(a, 0, 0, ca);
    v(c, 1, 1, cc);
    v(d, 0, 1, cd);
}

void AddLines(const RenderRegistry& registry, const CameraView& view, std::vector<FxVertex>& out) {
    for (LineRenderer* lr : registry.lineRenderers) {
        if (!lr->isActiveAndEnabled()) continue;
        if (!view.camera.cullingMask.Contains(lr->gameObject().layer)) continue;
        std::vector<Vector3> pts = lr->WorldPositions();
        if (lr->loop && pts.size() > 2) pts.push_back(pts.front());
        if (pts.size() < 2) continue;
        float total = 0.0f;
        for (size_t i = 1; i < pts.size(); ++i) total += (pts[i] - pts[i - 1]).magnitude();
        float run = 0.0f;
        for (size_t i = 1; i < pts.size(); ++i) {
            Vector3 a = pts[i - 1], b = pts[i];
            float seg = (b - a).magnitude();
            if (seg < 1e-6f) continue;
            float ta = total > 0 ? run / total : 0.0f;
            run += seg;
            float tb = total > 0 ? run / total : 1.0f;
            Vector3 toCam = view.position - (a + b) * 0.5f;
            Vector3 side = Vector3::Cross(b - a, toCam).normalized();
            if (side.sqrMagnitude() == 0.0f)
                side = Vector3::Cross(b - a, view.forward).normalized();
            float wa = Mathf::LerpUnclamped(lr->startWidth, lr->endWidth, ta) * 0.5f;
            float wb = Mathf::LerpUnclamped(lr->startWidth, lr->endWidth, tb) * 0.5f;
            Color ca = Color::Lerp(lr->startColor, lr->endColor, ta);
            Color cb = Color::Lerp(lr->startColor, lr->endColor, tb);
            PushQuad(out, a - side * wa, b - side * wb, b + side * wb, a + side * wa, ca, cb, cb,
                     ca, false);
        }
    }
}

void AddParticles(const RenderRegistry& registry, const CameraView& view,
                  std::vector<FxVertex>& out) {
    const Transform& ct = view.camera.transform();
    Vector3 right = ct.right(), up = ct.up();
    for (ParticleSystem* ps : registry.particleSystems) {
        if (!ps->isActiveAndEnabled()) continue;
        if (!view.camera.cullingMask.Contains(ps->gameObject().layer)) continue;
        for (const Particle& p : ps->particles()) {
            float s = ps->SizeOf(p) * 0.5f;
            if (!view.frustum.Sees(p.position, s)) continue;
            Color c = ps->ColorOf(p);
            Vector3 r = right * s, u = up * s;
            PushQuad(out, p.position - r - u, p.position + r - u, p.position + r + u,
                     p.position - r + u, c, c, c, c, true);
        }
    }
}
}  // namespace

EffectsPass::EffectsPass() {
    program_ = BuildShaderProgram(kFxVs, kFxFs);
    viewProj_ = glGetUniformLocation(program_, "uViewProj");
    camPos_ = glGetUniformLocation(program_, "uCamPos");
    fogColor_ = glGetUniformLocation(program_, "uFogColor");
    fog_ = glGetUniformLocation(program_, "uFog");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FxVertex),
                          reinterpret_cast<void*>(offsetof(FxVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FxVertex),
                          reinterpret_cast<void*>(offsetof(FxVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FxVertex),
                          reinterpret_cast<void*>(offsetof(FxVertex, color)));
    glBindVertexArray(0);
}

EffectsPass::~EffectsPass() {
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

void EffectsPass::Draw(const RenderRegistry& registry, const CameraView& view,
                       const RenderSettings& rs, RenderStats& stats) {
    std::vector<FxVertex> verts;
    AddLines(registry, view, verts);
    AddParticles(registry, view, verts);
    if (verts.empty()) return;
    glUseProgram(program_);
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, view.viewProj.m);
    glUniform3f(camPos_, view.position.x, view.position.y, view.position.z);
    SetUniformColor3(fogColor_, rs.fogColor);
    glUniform3f(fog_, rs.fogStart, rs.fogEnd, rs.fog ? 1.0f : 0.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = verts.size() * sizeof(FxVertex);
    if (bytes > capacity_) {
        capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace ty::render_detail
