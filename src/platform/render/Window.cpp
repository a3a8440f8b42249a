#include "platform/render/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/render/FramebufferReadback.h"

namespace ty {

namespace {
// Raised as the last step of a successful Create and lowered by the destructor, so a failed
// attempt doesn't block the next one.
int gLiveWindows = 0;
}

std::unique_ptr<Window> Window::Create(const WindowSettings& s, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<Window> {
        if (error) *error = why;
        Log::Warning("window: " + why);
        return nullptr;
    };
    if (gLiveWindows > 0) return fail("a window is already open");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("no video device: ") + SDL_GetError());
    // Joystick and controller support is optional: a machine without them still opens a window.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

    // SDL reads these attributes while it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // With high DPI allowed, the drawable can hold more pixels than the window's size suggests:
    // 1280 x 720 on a display scaled by two may give 2560 x 1440. Use the drawable size for GL
    // work.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
    if (!w) {
        // The error text is taken before the clean-up, whose own SDL calls could replace it.
        std::string why = std::string("cannot create the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return fail(why);
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        std::string why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return fail(why);
    }
    SDL_GL_MakeCurrent(w, ctx);
    // epoxy reports the version as ten times major plus minor, so 3.3 is 33. It asks the current
    // context, hence the MakeCurrent first.
    if (epoxy_gl_version() < 33) {
        SDL_GL_DeleteContext(ctx);
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return fail("OpenGL 3.3 is not available");
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Window> win(new Window());
    win->window_ = w;
    win->context_ = ctx;
    win->fullscreen_ = s.fullscreen;
    // The swap interval belongs to the current context, so this has to follow MakeCurrent.
    win->SetVsync(s.vsync);
    ++gLiveWindows;
    Log::Info(std::string("window: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
              ", GL " + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return win;
}

Window::~Window() {
    // Listeners go first, so whatever their closures hold is released while the window and context
    // still exist.
    listeners_.clear();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    // The last SDL user also releases SDL's desktop-bus connection.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    --gLiveWindows;
}

void Window::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quitRequested_ = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
            e.window.windowID == SDL_GetWindowID(window_))
            quitRequested_ = true;
        // A listener may remove itself; walk a copy.
        auto listeners = listeners_;
        // A listener added during an event is missing from this copy and first hears the next
        // event.
        for (auto& [id, l] : listeners) l(e);
    }
}

int Window::AddEventListener(EventListener listener) {
    // Ids count up from 1 and are not reused, so a stale id cannot remove someone else's listener
    // and 0 matches none.
    listeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void Window::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}
int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}
int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void Window::SetFullscreen(bool on) {
    // The flag follows a successful switch only, so after a refusal ToggleFullscreen asks for the
    // same mode again.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
    else
        Log::Warning(std::string("window: fullscreen switch refused: ") + SDL_GetError());
}

void Window::SetVsync(bool on) {
    // When the driver refuses, vsync() keeps its previous value.
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) vsync_ = on;
}

RgbaImage Window::ReadPixels() const {
    return render_detail::ReadFramebufferPixels(0, drawableWidth(), drawableHeight(), true);
}

}  // namespace ty
