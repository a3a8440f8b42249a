#pragma once
// The interface overlay: a Dear ImGui context with its own fonts that runs the overlay
// callbacks once a frame over the drawn scene. In a window it draws through ImGui's
// OpenGL backend and reads the window's events through ImGui's SDL backend; headless
// it only builds the draw lists. Either way a pointer scripted through Input (and
// every pointer when headless) is fed to ImGui as a device's would be.
#include <functional>
#include <utility>
#include <vector>

#include "platform/render/OverlayFonts.h"

struct ImGuiContext;

namespace ty {
class Engine;
class Window;
}  // namespace ty

namespace ty::render_detail {

class UiOverlay {
public:
    using Overlay = std::function<void()>;

    // `window` null = headless; it must outlive the overlay, and its GL context must be
    // current. Leaves the overlay's context current.
    explicit UiOverlay(Window* window);
    ~UiOverlay();
    UiOverlay(const UiOverlay&) = delete;
    UiOverlay& operator=(const UiOverlay&) = delete;

    // One ImGui frame: the overlays in order of addition, then (windowed) the draw into
    // the window's back buffer.
    void Frame(Engine& engine);
    int Add(Overlay overlay);
    void Remove(int id);

    ImFont* Font(float sizePixels, bool bold) const { return fonts_.Pick(sizePixels, bold); }
    void MakeCurrent() const;
    bool wantsMouse() const;
    bool wantsKeyboard() const;

private:
    void BeginFrame(Engine& engine);
    void FeedScriptedPointer(Engine& engine);
    void EndFrame();

    Window* window_;
    ImGuiContext* context_ = nullptr;
    OverlayFonts fonts_;
    int listener_ = 0;
    std::vector<std::pair<int, Overlay>> overlays_;
    int nextId_ = 1;
};

}  // namespace ty::render_detail
