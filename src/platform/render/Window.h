#pragma once
// The desktop window and its OpenGL 3.3 core context. Owns the SDL event pump:
// PollEvents() reads every pending event once, keeps the window's own state
// (size, quit, focus) and hands each event to the listeners in order of
// registration (input, the interface). Input sees it only as an SdlEventSource.
// Only one window exists at a time.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/SdlEventSource.h"
#include "platform/io/Png.h"

struct SDL_Window;

namespace ty {

struct WindowSettings {
    std::string title = "Tumbleyard";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;  // desktop-sized borderless
    bool vsync = true;
};

class Window final : public SdlEventSource {
public:
    // Null (with the reason in `error`) when there is no display or no GL 3.3 context.
    static std::unique_ptr<Window> Create(const WindowSettings& settings,
                                          std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Listeners see each event after the window has.
    void PollEvents() override;
    int AddEventListener(EventListener listener) override;
    void RemoveEventListener(int id) override;

    void Swap();
    int width() const override;
    int height() const override;
    int drawableWidth() const override;
    int drawableHeight() const override;

    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    // Ignored where the driver cannot change it.
    void SetVsync(bool on);
    bool vsync() const { return vsync_; }

    // Set by the close button or the desktop's quit request; the app decides what to do.
    bool quitRequested() const override { return quitRequested_; }
    void ClearQuitRequest() { quitRequested_ = false; }

    // Back buffer as RGBA rows top to bottom; call after drawing and before Swap().
    RgbaImage ReadPixels() const;

    // Backend handles for the renderer and input (SDL_Window*, SDL_GLContext).
    void* nativeWindow() const { return window_; }
    void* glContext() const { return context_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = true;
    bool quitRequested_ = false;
    std::vector<std::pair<int, EventListener>> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace ty
