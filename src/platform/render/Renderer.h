#pragma once
// Draws the scene each frame (EngineSystem::OnRender): for every enabled camera with a
// target texture, then for the screen camera, the shadow map (ShadowPass), the opaque
// meshes (MeshPass), the sky where they left it uncovered (SkyPass), the transparent
// meshes (MeshPass again), lines and particles (EffectsPass); then the interface
// overlays through Dear ImGui (UiOverlay), then the pending screenshot, then the swap.
// Meshes reach the GPU through GpuMeshCache, render textures through GpuRenderTargets.
// Without a window it is the null renderer: overlays still run (against a headless ImGui
// context) and nothing is drawn each frame. With RendererOptions::offscreenWhenHeadless a
// camera rendered on request into a target texture (map thumbnails) is drawn for real in an
// off-screen GL context made the first time (OffscreenGlContext); where there is none it
// is filled with the clear colour, as without the option. Install Input with the SDL
// backend (or call Window::PollEvents each frame) so the window's events are read.
// Main thread only: it owns the GL context, which is current on that thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/EngineSystem.h"
#include "platform/core/math/Vector.h"
#include "platform/io/Png.h"

struct ImFont;

namespace ty {

class Window;
class Camera;
namespace render_detail {
class OffscreenGlContext;
class UiOverlay;
}  // namespace render_detail

struct RendererOptions {
    bool shadows = true;
    int shadowMapSize = 2048;
    // Create a Dear ImGui context and run overlays; headless tests of the
    // interface want it, pure simulation tests need not pay for the font atlas.
    bool ui = true;
    // Headless only: draw Camera::Render into target textures through an off-screen GL
    // context (the app wants real map thumbnails; simulation tests need not pay for it).
    bool offscreenWhenHeadless = false;
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int meshUploads = 0;
    int camerasDrawn = 0;
};

class Renderer : public EngineSystem {
public:
    // `window` null = headless. The window must outlive the renderer.
    explicit Renderer(Window* window = nullptr, RendererOptions options = {});
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool headless() const { return window_ == nullptr; }
    Window* window() const { return window_; }
    void OnRender(Engine& engine) override;

    // Draws one camera now (Camera::Render); false when there is no GL to draw it with
    // (headless, and no off-screen context or no target texture).
    bool RenderCamera(Engine& engine, Camera& camera);

    // Written as PNG after the next drawn frame, interface included. False when headless
    // (logged) since there is nothing to capture.
    bool RequestScreenshot(std::string path);
    bool screenshotPending() const { return !screenshotPath_.empty(); }
    // Result of the last screenshot written.
    bool lastScreenshotOk() const { return lastScreenshotOk_; }

    // Called every frame between ImGui::NewFrame and ImGui::Render, in order of addition.
    // Without the interface (RendererOptions::ui off) nothing is kept and the id is 0.
    using Overlay = std::function<void()>;
    int AddOverlay(Overlay overlay);
    void RemoveOverlay(int id);

    // The DejaVu Sans face (regular or bold) baked at the smallest of 14, 18, 24, 32, 44, 60
    // and 84 px that is at least `sizePixels`; draw it at the exact size with
    // ImDrawList::AddText(font, size, ...). Null when the UI is off. Each renderer bakes its
    // own, which live as long as it does.
    ImFont* Font(float sizePixels, bool bold = false) const;
    // The texture (an ImTextureID) of the interface picture `name` of `engine`
    // (UiSprites), uploaded when new or changed; null headless or when there is none.
    void* SpriteTexture(Engine& engine, std::string_view name);
    // Size in pixels of one line of `text` in that face at `sizePixels`, exactly as the
    // overlay draws it. Needs no window or context (layout checks measure labels with it).
    static Vector2 MeasureText(std::string_view text, float sizePixels, bool bold);
    // Makes this renderer's ImGui context the current one (it is after construction and
    // after every frame), for interface code that measures text outside the overlays.
    void MakeUiContextCurrent() const;
    // The interface wants the pointer or the keyboard this frame (a widget is under it or focused).
    bool uiWantsMouse() const;
    bool uiWantsKeyboard() const;

    const RenderStats& stats() const { return stats_; }
    // Meshes with a copy on the GPU now (0 before the first drawn frame).
    size_t gpuMeshCount() const;

private:
    struct Gpu;
    void FinishScreenshot();
    // The headless renderer's GL state, made on first use; false (logged once) when
    // the option is off or no off-screen context can be had.
    bool EnsureOffscreenGpu();

    Window* window_;
    RendererOptions options_;
    std::unique_ptr<render_detail::OffscreenGlContext> offscreen_;  // before gpu_: outlives it
    bool offscreenTried_ = false;
    std::unique_ptr<Gpu> gpu_;
    std::unique_ptr<render_detail::UiOverlay> overlay_;
    std::string screenshotPath_;
    bool lastScreenshotOk_ = false;
    RenderStats stats_;
};

}  // namespace ty
