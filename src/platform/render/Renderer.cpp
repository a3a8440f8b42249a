#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/FailSoft.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraView.h"
#include "platform/render/DrawList.h"
#include "platform/render/EffectsPass.h"
#include "platform/render/GpuMeshCache.h"
#include "platform/render/GpuRenderTarget.h"
#include "platform/render/Light.h"
#include "platform/render/MeshPass.h"
#include "platform/render/OffscreenGlContext.h"
#include "platform/render/OverlayFonts.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/ShadowPass.h"
#include "platform/render/SkyPass.h"
#include "platform/render/SpriteTextures.h"
#include "platform/render/UiOverlay.h"
#include "platform/render/UiSprites.h"
#include "platform/render/Window.h"

namespace ty {

using namespace render_detail;

// Everything that lives in the renderer's GL context (the window's, or the off-screen one).
struct Renderer::Gpu {
    explicit Gpu(int shadowMapSize) : shadows(shadowMapSize) {}

    void DrawCamera(Engine& engine, Camera& cam, GpuTargetView target, const RendererOptions& opt,
                    RenderStats& stats);
    void WarnOnGlError();

    GpuMeshCache meshes;
    GpuRenderTargets targets;
    ShadowPass shadows;
    MeshPass lit;
    SkyPass sky;
    EffectsPass effects;
    SpriteTextures sprites;
    int frame = 0;
    WarnOnce warnings;
};

namespace {
void ClearTarget(GpuTargetView target, const Camera& cam, const RenderSettings& rs) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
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
}
}  // namespace

void Renderer::Gpu::DrawCamera(Engine& engine, Camera& cam, GpuTargetView target,
                               const RendererOptions& opt, RenderStats& stats) {
    const RenderRegistry& registry = RenderRegistry::Of(engine);
    const RenderSettings& rs = Environment::Current(engine);
    const SceneLighting lighting = PickLighting(registry);
    const CameraView view(cam);
    ++stats.camerasDrawn;

    DrawList list = GatherDrawList(registry, view, meshes, stats);
    const Light* light = lighting.light;
    bool wantShadows =
        opt.shadows && light && light->shadows != LightShadows::None && !list.casters.empty();
    ShadowMap map;
    if (wantShadows) map = shadows.Draw(view, rs, lighting, list.casters, stats);
    int shadowMode = !wantShadows ? 0 : (light->shadows == LightShadows::Hard ? 1 : 2);

    ClearTarget(target, cam, rs);
    lit.Begin(view, rs, lighting, shadows, map, shadowMode);
    lit.DrawOpaque(list.visible, stats);
    if (cam.clearFlags == CameraClearFlags::Skybox) sky.Draw(view, rs, lighting);
    lit.DrawBlended(list.visible, stats);
    effects.Draw(registry, view, rs, stats);
    glBindVertexArray(0);
    glUseProgram(0);
}

void Renderer::Gpu::WarnOnGlError() {
    if (GLenum err = glGetError(); err != GL_NO_ERROR) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", err);
        TY_WARN_ONCE(warnings, std::string("renderer: OpenGL reported error ") + code);
    }
}

Renderer::Renderer(Window* window, RendererOptions options) : window_(window), options_(options) {
    if (window_) {
        glEnable(GL_DEPTH_TEST);
        gpu_ = std::make_unique<Gpu>(options_.shadowMapSize);
    }
    if (options_.ui) overlay_ = std::make_unique<UiOverlay>(window_);
}

Renderer::~Renderer() {
    overlay_.reset();
    if (offscreen_) offscreen_->MakeCurrent();  // the GPU state is freed in its own context
    gpu_.reset();
    offscreen_.reset();
}

bool Renderer::EnsureOffscreenGpu() {
    if (offscreen_) return offscreen_->MakeCurrent();
    if (offscreenTried_ || !options_.offscreenWhenHeadless) return false;
    offscreenTried_ = true;
    std::string why;
    offscreen_ = OffscreenGlContext::Create(&why);
    if (offscreen_ && epoxy_gl_version() < 33) {
        why = "OpenGL 3.3 is not available";
        offscreen_.reset();
    }
    if (!offscreen_) {
        Log::Info("renderer: no off-screen GL (" + why +
                  "): map thumbnails show the sky colour only");
        return false;
    }
    glEnable(GL_DEPTH_TEST);
    gpu_ = std::make_unique<Gpu>(options_.shadowMapSize);
    return true;
}

bool Renderer::RenderCamera(Engine& engine, Camera& camera) {
    if (!window_) {
        if (!camera.targetTexture || !EnsureOffscreenGpu()) return false;
        // No frame loop collects headless, so each render on request does.
        gpu_->meshes.CollectGarbage();
    }
    GpuTargetView target = camera.targetTexture ? gpu_->targets.Ensure(*camera.targetTexture)
                                                : GpuTargetView{0, window_->drawableWidth(),
                                                                window_->drawableHeight()};
    gpu_->DrawCamera(engine, camera, target, options_, stats_);
    if (!window_) gpu_->WarnOnGlError();  // no frame end checks it
    return true;
}

void Renderer::OnRender(Engine& engine) {
    stats_ = {};
    if (window_) {
        bool wantVsync = engine.time().targetFrameRate <= 0;
        if (window_->vsync() != wantVsync) window_->SetVsync(wantVsync);
        if (++gpu_->frame % 120 == 0) gpu_->meshes.CollectGarbage();

        // Offscreen cameras first, so the screen may show what they drew.
        std::vector<Camera*> offscreen;
        for (Camera* c : RenderRegistry::Of(engine).cameras)
            if (c->isActiveAndEnabled() && c->targetTexture) offscreen.push_back(c);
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
    if (overlay_) overlay_->Frame(engine);
    if (window_) {
        if (!screenshotPath_.empty()) FinishScreenshot();
        window_->Swap();
        gpu_->WarnOnGlError();
    }
}

size_t Renderer::gpuMeshCount() const { return gpu_ ? gpu_->meshes.size() : 0; }

bool Renderer::RequestScreenshot(std::string path) {
    if (!window_) {
        Log::Warning("renderer: no window, so no screenshot for " + path);
        return false;
    }
    // Only notes the path; the picture is taken at the end of the next OnRender(). A second
    // request before then replaces the first.
    screenshotPath_ = std::move(path);
    return true;
}

void Renderer::FinishScreenshot() {
    RgbaImage img = window_->ReadPixels();
    // Stays false when the readback is empty or the write fails.
    lastScreenshotOk_ = false;
    if (!img.rgba.empty()) lastScreenshotOk_ = files::WriteBytes(screenshotPath_, EncodePng(img));
    if (lastScreenshotOk_) Log::Info("renderer: screenshot " + screenshotPath_);
    // Cleared on failure as well, so a path that cannot be written is not tried again each frame.
    screenshotPath_.clear();
}

int Renderer::AddOverlay(Overlay overlay) {
    if (!overlay_) return 0;
    return overlay_->Add(std::move(overlay));
}

void Renderer::RemoveOverlay(int id) {
    if (overlay_) overlay_->Remove(id);
}

ImFont* Renderer::Font(float sizePixels, bool bold) const {
    return overlay_ ? overlay_->Font(sizePixels, bold) : nullptr;
}

void* Renderer::SpriteTexture(Engine& engine, std::string_view name) {
    if (!gpu_ || !window_) return nullptr;
    return gpu_->sprites.Texture(UiSprites::Of(engine), name);
}

Vector2 Renderer::MeasureText(std::string_view text, float sizePixels, bool bold) {
    return render_detail::OverlayFonts::Measure(text, sizePixels, bold);
}

void Renderer::MakeUiContextCurrent() const {
    if (overlay_) overlay_->MakeCurrent();
}

bool Renderer::uiWantsMouse() const { return overlay_ && overlay_->wantsMouse(); }
bool Renderer::uiWantsKeyboard() const { return overlay_ && overlay_->wantsKeyboard(); }

}  // namespace ty
