#include "platform/input/SdlInput.h"

#include <SDL2/SDL.h>

#include <map>

#include "platform/core/Log.h"
#include "platform/input/SdlEventSource.h"

namespace ty {
namespace {

Key KeyFromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return Key::Shift;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            return Key::Ctrl;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_PERIOD:
            return Key::Period;
        case SDL_SCANCODE_COMMA:
            return Key::Comma;
        default:
            return Key::None;
    }
}

// The triggers have no case here because SDL reports them as axes; Handle passes them to
// InjectGamepadAxis.
Key KeyFromButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::JoystickA;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::JoystickB;
        case SDL_CONTROLLER_BUTTON_X:
            return Key::JoystickX;
        case SDL_CONTROLLER_BUTTON_Y:
            return Key::JoystickY;
        case SDL_CONTROLLER_BUTTON_BACK:
            return Key::JoystickBack;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::JoystickStart;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return Key::JoystickLeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return Key::JoystickRightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return Key::JoystickLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return Key::JoystickRightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::JoystickDPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::JoystickDPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::JoystickDPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::JoystickDPadRight;
        default:
            return Key::None;
    }
}

class SdlInputBackend : public InputBackend {
public:
    explicit SdlInputBackend(SdlEventSource& w) : window_(w) {
        listener_ = window_.AddEventListener([this](const SDL_Event& e) { Handle(e); });
    }
    ~SdlInputBackend() override {
        window_.RemoveEventListener(listener_);
        for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
    }

    // The stored pointer is valid only for this call. Clearing it afterwards keeps Handle from
    // using an Input that may be gone.
    void Poll(Input& input) override {
        input_ = &input;
        window_.PollEvents();
        input_ = nullptr;
    }
    bool quitRequested() const override { return window_.quitRequested(); }

private:
    // Window coordinates (top-left origin) to drawable pixels with a bottom-left origin.
    Vector2 ToPixels(float x, float y) const {
        // Window and drawable sizes differ on high-DPI displays: a window 800 wide with 1600
        // drawable pixels gives a factor of 2, so x 100 becomes 200. The max avoids dividing by
        // zero when the window has no size.
        float sx = static_cast<float>(window_.drawableWidth()) / std::max(1, window_.width());
        float sy = static_cast<float>(window_.drawableHeight()) / std::max(1, window_.height());
        // The subtraction flips the axis: with a drawable 1200 high and a factor of 2, window y
        // 150 becomes 1200 - 300 = 900.
        return {x * sx, static_cast<float>(window_.drawableHeight()) - y * sy};
    }
    // Maps SDL's finger id to a small number that stays the same until the finger lifts. Without
    // create, an unknown finger gives -1 and no entry is added.
    int FingerId(SDL_FingerID f, bool create) {
        auto it = fingers_.find(f);
        if (it != fingers_.end()) return it->second;
        if (!create) return -1;
        int id = 1;  // 0 belongs to the mouse
        // The lowest free number is taken, so with 1 and 3 in use the next finger gets 2. The scan
        // is linear, which is enough for a handful of fingers.
        auto taken = [this](int candidate) {
            for (auto& entry : fingers_)
                if (entry.second == candidate) return true;
            return false;
        };
        while (taken(id)) ++id;
        fingers_[f] = id;
        return id;
    }

    void Handle(const SDL_Event& e) {
        if (!input_) return;
        Input& in = *input_;
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                Key k = KeyFromScancode(e.key.keysym.scancode);
                if (k != Key::None) in.InjectKey(k, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                in.InjectMouseMove(
                    ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                in.NoteDevicePointer();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                in.InjectMouseMove(
                    ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (e.button.button == SDL_BUTTON_LEFT)
                    in.InjectMouseButton(MouseButton::Left, down);
                if (e.button.button == SDL_BUTTON_RIGHT)
                    in.InjectMouseButton(MouseButton::Right, down);
                if (e.button.button == SDL_BUTTON_MIDDLE)
                    in.InjectMouseButton(MouseButton::Middle, down);
                in.NoteDevicePointer();
                break;
            }
            case SDL_MOUSEWHEEL: {
                float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                in.InjectMouseWheel(
                    {static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                Vector2 p{e.tfinger.x * static_cast<float>(window_.drawableWidth()),
                          (1.0f - e.tfinger.y) * static_cast<float>(window_.drawableHeight())};
                TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
                in.InjectTouch(id, p, phase);
                in.NoteDevicePointer();
                if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
                break;
            }
            case SDL_DROPFILE:
                if (e.drop.file) {
                    in.InjectFileDrop(e.drop.file);
                    SDL_free(e.drop.file);
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                    controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
                    in.InjectGamepadConnected(true);
                    Log::Info(std::string("input: game controller ") + SDL_GameControllerName(c));
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto it = controllers_.find(e.cdevice.which);
                if (it != controllers_.end()) {
                    SDL_GameControllerClose(it->second);
                    controllers_.erase(it);
                }
                in.InjectGamepadConnected(!controllers_.empty());
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                float v = static_cast<float>(e.caxis.value) / 32767.0f;
                switch (e.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX:
                        in.InjectGamepadAxis(GamepadAxis::LeftX, v);
                        break;
                    case SDL_CONTROLLER_AXIS_LEFTY:
                        in.InjectGamepadAxis(GamepadAxis::LeftY, -v);
                        break;
                    case SDL_CONTROLLER_AXIS_RIGHTX:
                        in.InjectGamepadAxis(GamepadAxis::RightX, v);
                        break;
                    case SDL_CONTROLLER_AXIS_RIGHTY:
                        in.InjectGamepadAxis(GamepadAxis::RightY, -v);
                        break;
                    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                        in.InjectGamepadAxis(GamepadAxis::LeftTrigger, std::max(0.0f, v));
                        break;
                    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                        in.InjectGamepadAxis(GamepadAxis::RightTrigger, std::max(0.0f, v));
                        break;
                    default:
                        break;
                }
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                Key k = KeyFromButton(e.cbutton.button);
                if (k != Key::None) in.InjectKey(k, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Keys released while the window was away would otherwise stay held.
                    for (int k = 1; k < static_cast<int>(Key::JoystickA); ++k)
                        if (in.GetKey(static_cast<Key>(k)))
                            in.InjectKey(static_cast<Key>(k), false);
                    in.InjectFocus(false);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    in.InjectFocus(true);
                }
                break;
            default:
                break;
        }
    }

    SdlEventSource& window_;
    // Handle from AddEventListener, needed to unregister.
    int listener_ = 0;
    // Not owned; set only during Poll.
    Input* input_ = nullptr;
    // Open controllers by instance id; the backend closes them.
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    // SDL finger id to touch number, kept from press to release.
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace

std::unique_ptr<InputBackend> MakeSdlInputBackend(SdlEventSource& events) {
    return std::make_unique<SdlInputBackend>(events);
}

}  // namespace ty
