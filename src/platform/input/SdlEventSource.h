#pragma once
// What the SDL input backend needs from the desktop window: its event pump and its
// size. The window implements it, so input reads events without knowing the window.
#include <functional>

union SDL_Event;

namespace ty {

class SdlEventSource {
public:
    using EventListener = std::function<void(const SDL_Event&)>;

    // Reads every pending event; listeners see each one in order of registration.
    virtual void PollEvents() = 0;
    // Returns an id for RemoveEventListener.
    virtual int AddEventListener(EventListener listener) = 0;
    virtual void RemoveEventListener(int id) = 0;
    // Size in screen coordinates (what the mouse reports) and in pixels (what is drawn).
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    // The close button or the desktop asked to quit.
    virtual bool quitRequested() const = 0;

protected:
    ~SdlEventSource() = default;
};

}  // namespace ty
