#include "platform/render/Renderer.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"

namespace ty {

namespace render_detail {
Bounds LocalBoundsOf(const Mesh& mesh);
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);
}  // namespace render_detail

using render_detail::Registry;

namespace {

// ---------------------------------------------------------------- fonts
constexpr float kFontSizes[] = {14, 18, 24, 32, 44, 60, 84};
constexpr int kFontCount = static_cast<int>(std::size(kFontSizes));
constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct FontSet {
    ImFontAtlas atlas;
    ImFont* regular[kFontCount] = {};
    ImFont* bold[kFontCount] = {};
};

// One atlas for every context in the process: building it is the slow part.
FontSet& SharedFonts() {
    static FontSet* fonts = [] {
        auto* f = new FontSet();
        bool haveRegular = files::Exists(kFontRegular);
        bool haveBold = files::Exists(kFontBold);
        if (!haveRegular) Log::Warning(std::string("renderer: font missing: ") + kFontRegular);
        for (int i = 0; i < kFontCount; ++i) {
            ImFontConfig cfg;
            cfg.OversampleH = 2;
            cfg.OversampleV = 1;
            cfg.SizePixels = kFontSizes[i];
            auto load = [&](bool available, const char* path) -> ImFont* {
                if (available) return f->atlas.AddFontFromFileTTF(path, kFontSizes[i], &cfg);
                return f->atlas.AddFontDefault(&cfg);
            };
            f->regular[i] = load(haveRegular, kFontRegular);
            f->bold[i] = load(haveBold, kFontBold);
        }
        unsigned char* px = nullptr;
        int w = 0, h = 0;
        f->atlas.GetTexDataAsRGBA32(&px, &w, &h);
        return f;
    }();
    return *fonts;
}

// ---------------------------------------------------------------- shaders
// The lit shader comes in variants chosen by defines (SHADOWS 0 none, 1 one tap, 2 soft;
// UNLIT): the software rasteriser pays for every instruction of a branch it cannot skip.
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

const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); }
)";
const char* kDepthFs = R"(#version 330 core
void main() {}
)";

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

GLuint Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("renderer: shader does not compile: ") + log);
    }
    return s;
}

GLuint Program(const char* vs, const char* fs, const std::string& prefix = "") {
    GLuint p = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, (prefix + vs).c_str());
    GLuint f = Compile(GL_FRAGMENT_SHADER, (prefix + fs).c_str());
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("renderer: shader does not link: ") + log);
    }
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

struct MeshVertex {
    float pos[3];
    float normal[3];
    uint8_t color[4];
};
struct FxVertex {
    float pos[3];
    float uv[2];
    float color[4];
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    GLenum indexType = GL_UNSIGNED_SHORT;
    uint64_t version = 0;
    std::weak_ptr<Mesh> owner;
    Bounds localBounds;
    bool valid = false;
    // The writer wound its triangles the other way round (counter-clockwise from the front).
    bool counterClockwise = false;
};

struct Plane4 {
    float a, b, c, d;
};
struct Frustum {
    Plane4 p[6];
    // From a GL clip matrix: each plane is row 3 ± row i.
    explicit Frustum(const Matrix4x4& m) {
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < 2; ++s) {
                float sign = s == 0 ? 1.0f : -1.0f;
                Plane4& pl = p[i * 2 + s];
                pl.a = m.at(3, 0) + sign * m.at(i, 0);
                pl.b = m.at(3, 1) + sign * m.at(i, 1);
                pl.c = m.at(3, 2) + sign * m.at(i, 2);
                pl.d = m.at(3, 3) + sign * m.at(i, 3);
                float len = std::sqrt(pl.a * pl.a + pl.b * pl.b + pl.c * pl.c);
                if (len > 0) pl.a /= len, pl.b /= len, pl.c /= len, pl.d /= len;
            }
    }
    bool Sees(Vector3 c, float r) const {
        for (const Plane4& pl : p)
            if (pl.a * c.x + pl.b * c.y + pl.c * c.z + pl.d < -r) return false;
        return true;
    }
};

struct DrawItem {
    MeshRenderer* renderer;
    GpuMesh* mesh;
    Matrix4x4 model;
    Vector3 center;
    float radius;
    float distance;
};

void NormalMatrix(const Matrix4x4& model, float out[9]) {
    Matrix4x4 inv = model.inverse();
    // Transpose of the inverse, upper 3x3, column-major.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv.at(c, r);
}

void SetColor3(GLint loc, Color c, float scale = 1.0f) {
    glUniform3f(loc, c.r * scale, c.g * scale, c.b * scale);
}

RgbaImage ReadFramebuffer(GLuint fbo, int w, int h) {
    RgbaImage img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    std::vector<uint8_t> raw(img.rgba.size());
    GLint prev = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &prev);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(prev));
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&img.rgba[static_cast<size_t>(y) * row],
                    &raw[static_cast<size_t>(h - 1 - y) * row], row);
    return img;
}

struct GlTarget : RenderTexture::Backing {
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
    std::weak_ptr<bool> alive;
    ~GlTarget() override {
        if (alive.expired()) return;  // the context went first and took the objects with it
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &color);
        glDeleteRenderbuffers(1, &depth);
    }
    RgbaImage Read() const override {
        if (alive.expired()) return {};
        return ReadFramebuffer(fbo, w, h);
    }
};

}  // namespace

// ---------------------------------------------------------------- GPU state
struct Renderer::Gpu {
    struct LitProgram {
        GLuint id = 0;
        GLint model, viewProj, normalMat, lightViewProj, normalOffset, camPos, camFwd, tint,
            lightDir, lightColor, ambSky, ambGround, shadowMap, shadowStrength, shadowTexel,
            fogColor, fog, emission;
    };
    // Indexed by kind: 0 no shadows, 1 hard, 2 soft, 3 unlit.
    LitProgram lit[4];
    GLuint depth = 0, sky = 0, fx = 0;
    GLint depthMvp = -1;
    GLint skyInv = -1, skyCam = -1, skyTop = -1, skyHorizon = -1, skyGround = -1, skySun = -1,
          skySunColor = -1;
    GLint fxViewProj = -1, fxCam = -1, fxFogColor = -1, fxFog = -1;
    GLuint emptyVao = 0;
    GLuint fxVao = 0, fxVbo = 0;
    size_t fxCapacity = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    int frame = 0;
    bool warnedBadMesh = false;
    bool warnedGlError = false;

    explicit Gpu(int shadowMapSize) {
        for (int k = 0; k < 4; ++k) {
            std::string prefix = "#version 330 core\n#define SHADOWS " +
                                 std::to_string(k < 3 ? k : 0) + "\n#define UNLIT " +
                                 std::to_string(k == 3 ? 1 : 0) + "\n";
            LitProgram& L = lit[k];
            L.id = Program(kLitVs, kLitFs, prefix);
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

        depth = Program(kDepthVs, kDepthFs);
        depthMvp = glGetUniformLocation(depth, "uMvp");

        sky = Program(kSkyVs, kSkyFs);
        skyInv = glGetUniformLocation(sky, "uInvViewProj");
        skyCam = glGetUniformLocation(sky, "uCamPos");
        skyTop = glGetUniformLocation(sky, "uTop");
        skyHorizon = glGetUniformLocation(sky, "uHorizon");
        skyGround = glGetUniformLocation(sky, "uGround");
        skySun = glGetUniformLocation(sky, "uSunDir");
        skySunColor = glGetUniformLocation(sky, "uSunColor");

        fx = Program(kFxVs, kFxFs);
        fxViewProj = glGetUniformLocation(fx, "uViewProj");
        fxCam = glGetUniformLocation(fx, "uCamPos");
        fxFogColor = glGetUniformLocation(fx, "uFogColor");
        fxFog = glGetUniformLocation(fx, "uFog");

        glGenVertexArrays(1, &emptyVao);
        glGenVertexArrays(1, &fxVao);
        glGenBuffers(1, &fxVbo);
        glBindVertexArray(fxVao);
        glBindBuffer(GL_ARRAY_BUFFER, fxVbo);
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

        shadowSize = std::max(256, shadowMapSize);
        glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0,
                     GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        const float border[4] = {1, 1, 1, 1};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("renderer: the shadow map framebuffer is incomplete");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    ~Gpu() {
        for (auto& [k, m] : meshes) Release(m);
        for (auto& L : lit) glDeleteProgram(L.id);
        glDeleteProgram(depth);
        glDeleteProgram(sky);
        glDeleteProgram(fx);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &fxVao);
        glDeleteBuffers(1, &fxVbo);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowTex);
        alive.reset();
    }

    static void Release(GpuMesh& m) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        m.vao = m.vbo = m.ibo = 0;
    }

    // The GPU copy of the mesh, (re)uploaded when its version moved; null when it cannot be drawn.
    GpuMesh* Acquire(const std::shared_ptr<Mesh>& mesh, RenderStats& stats) {
        GpuMesh& g = meshes[mesh.get()];
        if (g.version == mesh->version && !g.owner.expired()) return g.valid ? &g : nullptr;
        g.owner = mesh;
        g.version = mesh->version;
        const Mesh& m = *mesh;
        size_t n = m.vertices.size();
        g.valid = n > 0 && !m.indices.empty() && m.indices.size() % 3 == 0;
        for (uint32_t i : m.indices)
            if (i >= n) g.valid = false;
        if (m.indexFormat == IndexFormat::UInt16 && n > 65536) g.valid = false;
        if (!g.valid) {
            if (!m.vertices.empty() && !warnedBadMesh) {
                Log::Warning(
                    "renderer: a mesh with indices outside its vertices (or not in triangles) is "
                    "not drawn");
                warnedBadMesh = true;
            }
            return nullptr;
        }
        std::vector<MeshVertex> verts(n);
        for (size_t i = 0; i < n; ++i) {
            const Vector3& p = m.vertices[i];
            Vector3 nn = i < m.normals.size() ? m.normals[i] : Vector3::up();
            Color c = i < m.colors.size() ? m.colors[i] : Color::white();
            Color32 c8 = Color32::FromColor(c);
            verts[i] = {{p.x, p.y, p.z}, {nn.x, nn.y, nn.z}, {c8.r, c8.g, c8.b, c8.a}};
        }
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)),
                     verts.data(), GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        if (m.indexFormat == IndexFormat::UInt16) {
            std::vector<uint16_t> idx(m.indices.begin(), m.indices.end());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2),
                         idx.data(), GL_DYNAMIC_DRAW);
            g.indexType = GL_UNSIGNED_SHORT;
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * 4),
                         m.indices.data(), GL_DYNAMIC_DRAW);
            g.indexType = GL_UNSIGNED_INT;
        }
        glBindVertexArray(0);
        g.count = static_cast<GLsizei>(m.indices.size());
        // Meshes from elsewhere may follow either winding; their normals tell which side is out.
        double facing = 0.0;
        if (m.normals.size() == n)
            for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                const Vector3& a = m.vertices[m.indices[i]];
                Vector3 f = Vector3::Cross(m.vertices[m.indices[i + 1]] - a,
                                           m.vertices[m.indices[i + 2]] - a);
                facing += Vector3::Dot(f, m.normals[m.indices[i]]);
            }
        g.counterClockwise = facing < 0.0;
        g.localBounds = render_detail::LocalBoundsOf(m);
        ++stats.meshUploads;
        return &g;
    }

    void CollectGarbage() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                Release(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    void EnsureTarget(RenderTexture& rt) {
        auto* t = dynamic_cast<GlTarget*>(rt.backing.get());
        if (t && t->w == rt.width() && t->h == rt.height() && !t->alive.expired()) return;
        auto g = std::make_shared<GlTarget>();
        g->w = rt.width();
        g->h = rt.height();
        g->alive = alive;
        glGenFramebuffers(1, &g->fbo);
        glGenTextures(1, &g->color);
        glBindTexture(GL_TEXTURE_2D, g->color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g->w, g->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenRenderbuffers(1, &g->depth);
        glBindRenderbuffer(GL_RENDERBUFFER, g->depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, g->w, g->h);
        glBindFramebuffer(GL_FRAMEBUFFER, g->fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g->color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  g->depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("renderer: a render texture's framebuffer is incomplete");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        rt.backing = g;
    }

    void DrawCamera(Engine& engine, Camera& cam, GLuint fbo, int w, int h,
                    const RendererOptions& opt, RenderStats& stats);
    void UploadFx(const std::vector<FxVertex>& v) {
        glBindBuffer(GL_ARRAY_BUFFER, fxVbo);
        size_t bytes = v.size() * sizeof(FxVertex);
        if (bytes > fxCapacity) {
            fxCapacity = std::max(bytes, fxCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(fxCapacity), nullptr,
                         GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), v.data());
    }
};

namespace {

const RenderSettings& SettingsFor(Engine& engine) { return Environment::Current(engine); }

Light* SceneLight(Engine& engine) {
    Light* best = nullptr;
    for (Light* l : Registry<Light>::list()) {
        if (&l->engine() != &engine || !l->isActiveAndEnabled()) continue;
        if (!best || l->intensity > best->intensity) best = l;
    }
    return best;
}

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

}  // namespace

void Renderer::Gpu::DrawCamera(Engine& engine, Camera& cam, GLuint fbo, int w, int h,
                               const RendererOptions& opt, RenderStats& stats) {
    const RenderSettings& rs = SettingsFor(engine);
    Light* light = SceneLight(engine);
    const Transform& ct = cam.transform();
    Vector3 camPos = ct.position();
    Matrix4x4 view = cam.worldToCameraMatrix();
    Matrix4x4 proj = cam.projectionMatrix();
    Matrix4x4 vp = proj * view;
    Frustum frustum(vp);
    ++stats.camerasDrawn;

    // Gather what this camera sees, plus every shadow caster near it.
    std::vector<DrawItem> items, casters;
    for (MeshRenderer* mr : Registry<MeshRenderer>::list()) {
        if (&mr->engine() != &engine || !mr->isActiveAndEnabled()) continue;
        if (!cam.cullingMask.Contains(mr->gameObject().layer)) continue;
        auto* mf = mr->GetComponent<MeshFilter>();
        if (!mf || !mf->mesh) continue;
        GpuMesh* g = Acquire(mf->mesh, stats);
        if (!g) continue;
        DrawItem it{mr, g, mr->transform().localToWorldMatrix(), {}, 0, 0};
        Bounds wb = render_detail::TransformBounds(g->localBounds, it.model);
        it.center = wb.center;
        it.radius = wb.extents().magnitude();
        it.distance = (it.center - camPos).magnitude();
        // Ground: a flat plane, or a slab under 2 m thick and wider than 20 m each way, only
        // shades what lies beneath it, yet would fill the whole shadow map every frame.
        bool ground =
            wb.size.y < 0.01f || (wb.size.y < 2.0f && wb.size.x > 20.0f && wb.size.z > 20.0f);
        if (mr->castShadows && !ground && mr->material.color.a >= 1.0f && !mr->material.unlit)
            casters.push_back(it);
        if (frustum.Sees(it.center, it.radius)) items.push_back(it);
    }

    Vector3 lightDir =
        light ? light->transform().forward() : Vector3(0.3f, -1.0f, 0.4f).normalized();
    Color lightColor = light ? light->color * light->intensity : Color(0.9f, 0.9f, 0.9f, 1.0f);
    bool wantShadows =
        opt.shadows && light && light->shadows != LightShadows::None && !casters.empty();

    // ---- shadow map around the near part of the view
    Matrix4x4 lightVp;
    float texelWorld = 0.05f;
    if (wantShadows) {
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
        Quaternion lrot = light->transform().rotation();
        // Snap the centre to whole texels in light space so shadows do not crawl as the camera
        // moves.
        texelWorld = 2.0f * radius / static_cast<float>(shadowSize);
        Vector3 lr = lrot * Vector3::right(), lu = lrot * Vector3::up();
        float cx = std::floor(Vector3::Dot(center, lr) / texelWorld) * texelWorld;
        float cy = std::floor(Vector3::Dot(center, lu) / texelWorld) * texelWorld;
        float cz = Vector3::Dot(center, lightDir);
        Vector3 snapped = lr * cx + lu * cy + lightDir * cz;
        const float backReach = 80.0f;  // casters behind the view (tall things, the sun low)
        Vector3 eye = snapped - lightDir * (radius + backReach);
        Matrix4x4 lview = ViewMatrixFromPose(eye, lrot);
        Matrix4x4 lproj = Matrix4x4::Orthographic(-radius, radius, -radius, radius, 0.1f,
                                                  2.0f * radius + backReach);
        lightVp = lproj * lview;
        Frustum lf(lightVp);

        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);  // thin and open meshes cast too
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(depth);
        for (const DrawItem& it : casters) {
            if (!lf.Sees(it.center, it.radius)) continue;
            Matrix4x4 mvp = lightVp * it.model;
            glUniformMatrix4fv(depthMvp, 1, GL_FALSE, mvp.m);
            glBindVertexArray(it.mesh->vao);
            glDrawElements(GL_TRIANGLES, it.mesh->count, it.mesh->indexType, nullptr);
            ++stats.drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // ---- target and clear
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            Color bg =
                cam.clearFlags == CameraClearFlags::Skybox ? rs.skyHorizon : cam.backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    glDisable(GL_BLEND);

    // ---- meshes
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // clockwise seen from the front, the engine's convention
    int shadowMode = !wantShadows ? 0 : (light->shadows == LightShadows::Hard ? 1 : 2);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    Vector3 camFwd = ct.forward();
    float fogRange = std::max(rs.fogEnd - rs.fogStart, 0.001f);
    for (LitProgram& L : lit) {
        glUseProgram(L.id);
        glUniformMatrix4fv(L.viewProj, 1, GL_FALSE, vp.m);
        glUniformMatrix4fv(L.lightViewProj, 1, GL_FALSE, lightVp.m);
        glUniform1f(L.normalOffset, texelWorld * 1.5f);
        glUniform3f(L.camPos, camPos.x, camPos.y, camPos.z);
        glUniform3f(L.camFwd, camFwd.x, camFwd.y, camFwd.z);
        glUniform3f(L.lightDir, lightDir.x, lightDir.y, lightDir.z);
        SetColor3(L.lightColor, lightColor);
        SetColor3(L.ambSky, rs.ambientSky);
        SetColor3(L.ambGround, rs.ambientGround);
        glUniform1i(L.shadowMap, 0);
        glUniform1f(L.shadowStrength, light ? Mathf::Clamp01(light->shadowStrength) : 0.0f);
        glUniform1f(L.shadowTexel, 1.0f / static_cast<float>(shadowSize));
        SetColor3(L.fogColor, rs.fogColor);
        glUniform3f(L.fog, rs.fogStart, 1.0f / fogRange, rs.fog ? 1.0f : 0.0f);
    }

    std::vector<const DrawItem*> opaque, transparent;
    for (const DrawItem& it : items)
        (it.renderer->material.color.a < 1.0f ? transparent : opaque).push_back(&it);
    // Front to back lets the depth test reject hidden pixels before shading them.
    std::sort(opaque.begin(), opaque.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->distance < b->distance; });
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->distance > b->distance; });

    // Per-draw state changes only when it differs from the previous draw.
    struct {
        const LitProgram* program = nullptr;
        Color tint{-1, -1, -1, -1};
        float emission = -1.0f;
        GLenum front = 0;
    } last;
    auto draw = [&](const DrawItem& it) {
        const Material& mat = it.renderer->material;
        const LitProgram& L = lit[mat.unlit ? 3 : (it.renderer->receiveShadows ? shadowMode : 0)];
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
    };
    for (const DrawItem* it : opaque) draw(*it);
    // The sky goes in after the opaque meshes, only where they left the far plane, so the
    // covered part of the screen is not shaded twice.
    if (cam.clearFlags == CameraClearFlags::Skybox) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glUseProgram(sky);
        Matrix4x4 inv = vp.inverse();
        glUniformMatrix4fv(skyInv, 1, GL_FALSE, inv.m);
        glUniform3f(skyCam, camPos.x, camPos.y, camPos.z);
        SetColor3(skyTop, rs.skyTop);
        SetColor3(skyHorizon, rs.skyHorizon);
        SetColor3(skyGround, rs.skyGround);
        glUniform3f(skySun, -lightDir.x, -lightDir.y, -lightDir.z);
        SetColor3(skySunColor, light ? light->color : Color::white());
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        last.program = nullptr;
    }
    if (!transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const DrawItem* it : transparent) draw(*it);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // ---- lines and particles
    std::vector<FxVertex> fxv;
    for (LineRenderer* lr : Registry<LineRenderer>::list()) {
        if (&lr->engine() != &engine || !lr->isActiveAndEnabled()) continue;
        if (!cam.cullingMask.Contains(lr->gameObject().layer)) continue;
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
            Vector3 toCam = camPos - (a + b) * 0.5f;
            Vector3 side = Vector3::Cross(b - a, toCam).normalized();
            if (side.sqrMagnitude() == 0.0f) side = Vector3::Cross(b - a, camFwd).normalized();
            float wa = Mathf::LerpUnclamped(lr->startWidth, lr->endWidth, ta) * 0.5f;
            float wb = Mathf::LerpUnclamped(lr->startWidth, lr->endWidth, tb) * 0.5f;
            Color ca = Color::Lerp(lr->startColor, lr->endColor, ta);
            Color cb = Color::Lerp(lr->startColor, lr->endColor, tb);
            PushQuad(fxv, a - side * wa, b - side * wb, b + side * wb, a + side * wa, ca, cb, cb,
                     ca, false);
        }
    }
    Vector3 right = ct.right(), up = ct.up();
    for (ParticleSystem* ps : Registry<ParticleSystem>::list()) {
        if (&ps->engine() != &engine || !ps->isActiveAndEnabled()) continue;
        if (!cam.cullingMask.Contains(ps->gameObject().layer)) continue;
        for (const Particle& p : ps->particles()) {
            float s = ps->SizeOf(p) * 0.5f;
            if (!frustum.Sees(p.position, s)) continue;
            Color c = ps->ColorOf(p);
            Vector3 r = right * s, u2 = up * s;
            PushQuad(fxv, p.position - r - u2, p.position + r - u2, p.position + r + u2,
                     p.position - r + u2, c, c, c, c, true);
        }
    }
    if (!fxv.empty()) {
        glUseProgram(fx);
        glUniformMatrix4fv(fxViewProj, 1, GL_FALSE, vp.m);
        glUniform3f(fxCam, camPos.x, camPos.y, camPos.z);
        SetColor3(fxFogColor, rs.fogColor);
        glUniform3f(fxFog, rs.fogStart, rs.fogEnd, rs.fog ? 1.0f : 0.0f);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(fxVao);
        UploadFx(fxv);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(fxv.size()));
        ++stats.drawCalls;
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glUseProgram(0);
}

// ---------------------------------------------------------------- Renderer
Renderer::Renderer(Window* window, RendererOptions options) : window_(window), options_(options) {
    if (window_) {
        Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
        glEnable(GL_DEPTH_TEST);
        gpu_ = std::make_unique<Gpu>(options_.shadowMapSize);
    }
    if (options_.ui) {
        ImGuiContext* ctx = ImGui::CreateContext(&SharedFonts().atlas);
        imguiContext_ = ctx;
        ImGui::SetCurrentContext(ctx);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        io.FontDefault = SharedFonts().regular[1];
        ImGui::StyleColorsDark();
        if (window_) {
            ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window_->nativeWindow()),
                                         window_->glContext());
            ImGui_ImplOpenGL3_Init("#version 330 core");
            uiListener_ = window_->AddEventListener([ctx](const SDL_Event& e) {
                ImGuiContext* before = ImGui::GetCurrentContext();
                ImGui::SetCurrentContext(ctx);
                ImGui_ImplSDL2_ProcessEvent(&e);
                ImGui::SetCurrentContext(before);
            });
        }
    }
}

void Renderer::MakeUiContextCurrent() const {
    if (imguiContext_) ImGui::SetCurrentContext(static_cast<ImGuiContext*>(imguiContext_));
}

Renderer::~Renderer() {
    if (imguiContext_) {
        auto* ctx = static_cast<ImGuiContext*>(imguiContext_);
        ImGui::SetCurrentContext(ctx);
        if (window_) {
            window_->RemoveEventListener(uiListener_);
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
        }
        ImGui::DestroyContext(ctx);
    }
    gpu_.reset();
}

void Renderer::RenderCamera(Engine& engine, Camera& camera) {
    if (!gpu_) {
        camera.Render();  // the headless fill
        return;
    }
    if (camera.targetTexture) {
        gpu_->EnsureTarget(*camera.targetTexture);
        auto* t = static_cast<GlTarget*>(camera.targetTexture->backing.get());
        gpu_->DrawCamera(engine, camera, t->fbo, t->w, t->h, options_, stats_);
    } else {
        gpu_->DrawCamera(engine, camera, 0, window_->drawableWidth(), window_->drawableHeight(),
                         options_, stats_);
    }
}

void Renderer::OnRender(Engine& engine) {
    stats_ = {};
    if (gpu_) {
        Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
        bool wantVsync = engine.time().targetFrameRate <= 0;
        if (window_->vsync() != wantVsync) window_->SetVsync(wantVsync);
        if (++gpu_->frame % 120 == 0) gpu_->CollectGarbage();

        // Offscreen cameras first, so the screen may show what they drew.
        std::vector<Camera*> offscreen;
        for (Camera* c : Registry<Camera>::list())
            if (&c->engine() == &engine && c->isActiveAndEnabled() && c->targetTexture)
                offscreen.push_back(c);
        std::sort(offscreen.begin(), offscreen.end(),
                  [](Camera* a, Camera* b) { return a->depth < b->depth; });
        for (Camera* c : offscreen) RenderCamera(engine, *c);

        if (Camera* main = Camera::main(engine)) {
            RenderCamera(engine, *main);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, window_->drawableWidth(), window_->drawableHeight());
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
    }
    if (imguiContext_) {
        BeginUiFrame(engine);
        // Copy: an overlay may add or remove overlays.
        auto overlays = overlays_;
        for (auto& [id, fn] : overlays)
            if (fn) fn();
        EndUiFrame();
    }
    if (gpu_) {
        if (!screenshotPath_.empty()) FinishScreenshot();
        window_->Swap();
        if (GLenum err = glGetError(); err != GL_NO_ERROR && !gpu_->warnedGlError) {
            gpu_->warnedGlError = true;
            char code[16];
            std::snprintf(code, sizeof code, "0x%04x", err);
            Log::Warning(std::string("renderer: OpenGL reported error ") + code);
        }
    }
}

void Renderer::BeginUiFrame(Engine& engine) {
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(imguiContext_));
    ImGuiIO& io = ImGui::GetIO();
    Input* input = engine.GetSystem<Input>();
    if (window_) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    } else {
        io.DisplaySize =
            ImVec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        io.DisplayFramebufferScale = ImVec2(1, 1);
        float dt = engine.time().unscaledDeltaTime;
        io.DeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f;
    }
    // Scripted pointers drive the interface exactly as a device would (ImGui's y runs down).
    if (input && (!window_ || input->pointerInjected())) {
        float scale =
            window_ ? static_cast<float>(window_->width()) / std::max(1, window_->drawableWidth())
                    : 1.0f;
        Vector2 p = input->mousePosition();
        io.MousePos =
            input->mousePresent()
                ? ImVec2(p.x * scale, (static_cast<float>(Screen::height()) - p.y) * scale)
                : ImVec2(-FLT_MAX, -FLT_MAX);
        io.MouseDown[0] = input->GetMouseButton(MouseButton::Left);
        io.MouseDown[1] = input->GetMouseButton(MouseButton::Right);
        io.MouseDown[2] = input->GetMouseButton(MouseButton::Middle);
        if (!window_) io.MouseWheel = input->mouseScrollDelta().y;
    }
    ImGui::NewFrame();
}

void Renderer::EndUiFrame() {
    ImGui::Render();
    if (window_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, window_->drawableWidth(), window_->drawableHeight());
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
}

bool Renderer::RequestScreenshot(std::string path) {
    if (!window_) {
        Log::Warning("renderer: no window, so no screenshot for " + path);
        return false;
    }
    screenshotPath_ = std::move(path);
    return true;
}

void Renderer::FinishScreenshot() {
    RgbaImage img = window_->ReadPixels();
    lastScreenshotOk_ = false;
    if (!img.rgba.empty()) lastScreenshotOk_ = files::WriteBytes(screenshotPath_, EncodePng(img));
    if (lastScreenshotOk_) Log::Info("renderer: screenshot " + screenshotPath_);
    screenshotPath_.clear();
}

int Renderer::AddOverlay(Overlay overlay) {
    overlays_.emplace_back(nextOverlayId_, std::move(overlay));
    return nextOverlayId_++;
}

void Renderer::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const auto& o) { return o.first == id; });
}

namespace {
ImFont* BakedFont(float sizePixels, bool bold) {
    FontSet& f = SharedFonts();
    int pick = kFontCount - 1;
    for (int i = 0; i < kFontCount; ++i)
        if (kFontSizes[i] >= sizePixels) {
            pick = i;
            break;
        }
    return bold ? f.bold[pick] : f.regular[pick];
}
}  // namespace

ImFont* Renderer::Font(float sizePixels, bool bold) const {
    if (!imguiContext_) return nullptr;
    return BakedFont(sizePixels, bold);
}

Vector2 Renderer::MeasureText(std::string_view text, float sizePixels, bool bold) {
    ImVec2 s = BakedFont(sizePixels, bold)
                   ->CalcTextSizeA(sizePixels, FLT_MAX, 0, text.data(), text.data() + text.size());
    return {s.x, s.y};
}

namespace {
template <class F>
bool ReadIo(void* context, F read) {
    if (!context) return false;
    ImGuiContext* before = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context));
    bool v = read(ImGui::GetIO());
    ImGui::SetCurrentContext(before);
    return v;
}
}  // namespace

bool Renderer::uiWantsMouse() const {
    return ReadIo(imguiContext_, [](ImGuiIO& io) { return io.WantCaptureMouse; });
}
bool Renderer::uiWantsKeyboard() const {
    return ReadIo(imguiContext_, [](ImGuiIO& io) { return io.WantCaptureKeyboard; });
}

}  // namespace ty
