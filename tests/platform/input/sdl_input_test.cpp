// The SDL input backend against a stand-in event source: no window or display needed.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Core.h"
#include "platform/input/SdlEventSource.h"
#include "platform/input/SdlInput.h"

using namespace ty;

namespace {

// A 640 x 360 window drawn at twice its size, as on a high-density display.
class FakeWindow final : public SdlEventSource {
public:
    std::vector<SDL_Event> pending;
    std::vector<std::pair<int, EventListener>> listeners;
    int polls = 0;
    bool quit = false;

    void PollEvents() override {
        ++polls;
        for (const SDL_Event& e : pending)
            for (auto& [id, l] : listeners) l(e);
        pending.clear();
    }
    int AddEventListener(EventListener l) override {
        listeners.emplace_back(++lastId_, std::move(l));
        return lastId_;
    }
    void RemoveEventListener(int id) override {
        std::erase_if(listeners, [id](const auto& l) { return l.first == id; });
    }
    int width() const override { return 640; }
    int height() const override { return 360; }
    int drawableWidth() const override { return 1280; }
    int drawableHeight() const override { return 720; }
    bool quitRequested() const override { return quit; }

    void Key(SDL_Scancode sc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        pending.push_back(e);
    }
    void MouseButton(Uint8 button, bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        pending.push_back(e);
    }
    void FocusLost() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        pending.push_back(e);
    }

private:
    int lastId_ = 0;
};

}  // namespace

TEST(SdlInput, TurnsTheSourcesEventsIntoKeysAndADevicePointerInDrawablePixels) {
    FakeWindow win;
    Engine e;
    auto* input = e.AddSystem(std::make_unique<Input>(MakeSdlInputBackend(win)));
    input->InjectMouseMove({1, 1});  // a scripted pointer, until the device moves

    win.Key(SDL_SCANCODE_W, true);
    win.MouseButton(SDL_BUTTON_LEFT, true, 100, 50);
    e.Frame(1.0 / 60.0);
    EXPECT_EQ(win.polls, 1);
    EXPECT_TRUE(input->GetKeyDown(Key::W));
    EXPECT_TRUE(input->GetMouseButtonDown(MouseButton::Left));
    // Window coordinates (top-left origin) become drawable pixels with a bottom-left origin.
    EXPECT_FLOAT_EQ(input->mousePosition().x, 200.0f);
    EXPECT_FLOAT_EQ(input->mousePosition().y, 620.0f);
    EXPECT_FALSE(input->pointerInjected());

    // Keys released while the window was away would otherwise stay held.
    win.FocusLost();
    e.Frame(1.0 / 60.0);
    EXPECT_TRUE(input->GetKeyUp(Key::W));
    EXPECT_FALSE(input->quitRequested());

    win.quit = true;
    e.Frame(1.0 / 60.0);
    EXPECT_TRUE(input->quitRequested());
}

TEST(SdlInput, StopsListeningWhenTheBackendGoes) {
    FakeWindow win;
    {
        Input input(MakeSdlInputBackend(win));
        EXPECT_EQ(win.listeners.size(), 1u);
    }
    // A listener left behind would be called on a destroyed backend at the next poll.
    EXPECT_TRUE(win.listeners.empty());
}
