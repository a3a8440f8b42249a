#pragma once
// Keyboard, mouse, touch and gamepad state for the frame, read by components.
//
// A backend (SDL, or none for headless runs) feeds events through the same
// Inject* calls that scripts and tests use; events are applied at the start of
// the next frame (OnFrameBegin), so "down this frame" means the frame after the
// event arrived. A press and release arriving within one frame are spread over
// two frames, so a tap is never lost.
//
// Positions are pixels with the origin at the bottom-left corner of the
// drawable area (y up), like Screen and Camera screen points. On the desktop
// the left mouse button also appears as touch 0.
//
// Axes: "Horizontal" (A/D, arrows, left stick X), "Vertical" (S/W, arrows, left
// stick Y), smoothed for keys at 3 units/s towards the pressed direction and back
// to rest, jumping to 0 when the direction reverses; GetAxisRaw gives -1/0/1 plus
// the stick. "Mouse X"/"Mouse Y" are the mouse delta × 0.1 plus the right stick;
// "Mouse ScrollWheel" the wheel; "Left Trigger"/"Right Trigger" 0..1.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/FailSoft.h"
#include "platform/core/math/Vector.h"

namespace ty {

// clang-format off
enum class Key : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Enter, Escape, Shift, Ctrl, Tab, Backspace, Delete, Period, Comma,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    JoystickA, JoystickB, JoystickX, JoystickY,
    JoystickLeftShoulder, JoystickRightShoulder, JoystickBack, JoystickStart,
    JoystickLeftStick, JoystickRightStick,
    JoystickDPadUp, JoystickDPadDown, JoystickDPadLeft, JoystickDPadRight,
    JoystickLeftTrigger, JoystickRightTrigger,  // pressed past half travel
    Count
};
// clang-format on
// "W", "Space", "F11", "JoystickA"...; KeyFromName accepts any letter case.
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

enum class MouseButton : uint8_t { Left = 0, Right = 1, Middle = 2 };
enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input;

// Polled once per frame, before the events are applied.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    virtual void Poll(Input& input) = 0;
    // The window asked to close.
    virtual bool quitRequested() const { return false; }
};

// Reads nothing: the headless runs' backend (the same as passing none).
std::unique_ptr<InputBackend> MakeNullInputBackend();

class Input : public EngineSystem {
public:
    // No backend = headless: only injected events.
    explicit Input(std::unique_ptr<InputBackend> backend = nullptr);
    ~Input() override;

    void OnFrameBegin(Engine& engine) override;
    // Applies pending events with a frame of `dt` seconds (OnFrameBegin does this).
    void BeginFrame(float dt);

    // ---- keys and buttons ----
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    bool anyKey() const;
    bool anyKeyDown() const;
    bool GetMouseButton(MouseButton b) const { return buttons_[Idx(b)].held; }
    bool GetMouseButtonDown(MouseButton b) const { return buttons_[Idx(b)].down; }
    bool GetMouseButtonUp(MouseButton b) const { return buttons_[Idx(b)].up; }
    // 0 left, 1 right, 2 middle; other numbers read as released.
    bool GetMouseButton(int b) const {
        return ValidButton(b) && GetMouseButton(static_cast<MouseButton>(b));
    }
    bool GetMouseButtonDown(int b) const {
        return ValidButton(b) && GetMouseButtonDown(static_cast<MouseButton>(b));
    }
    bool GetMouseButtonUp(int b) const {
        return ValidButton(b) && GetMouseButtonUp(static_cast<MouseButton>(b));
    }

    // ---- pointer ----
    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 mouseScrollDelta() const { return wheel_; }
    // A real or injected mouse has reported a position.
    bool mousePresent() const { return mousePresent_; }
    // The last pointer event came from a script, not a device (the interface follows it).
    bool pointerInjected() const { return pointerInjected_; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Index outside 0..touchCount-1 gives a default touch.
    Touch GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }

    // ---- axes ----
    // Unknown names are logged once and read 0.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    float gamepadAxis(GamepadAxis a) const { return pad_[static_cast<size_t>(a)]; }
    // A stick axis past kStickDeadZone, rescaled to reach 1 at full tilt.
    float Stick(GamepadAxis a) const;
    bool gamepadConnected() const { return gamepadConnected_; }

    bool quitRequested() const { return quitRequested_; }
    // While set (a text field has focus), keys read as released.
    void SetKeyboardBlocked(bool blocked) { keyboardBlocked_ = blocked; }

    // ---- event entry (backends, scripts, tests) ----
    void InjectKey(Key key, bool down);
    void InjectMouseMove(Vector2 position);
    void InjectMouseButton(MouseButton button, bool down);
    void InjectMouseWheel(Vector2 delta);
    // Relative motion without a position (pointer-locked look).
    void InjectMouseDelta(Vector2 delta);
    // A finger other than the mouse's touch 0; Began adds it, Ended/Canceled remove it next frame.
    void InjectTouch(int fingerId, Vector2 position, TouchPhase phase);
    // Sticks -1..1 (Y up), triggers 0..1.
    void InjectGamepadAxis(GamepadAxis axis, float value);
    void InjectGamepadConnected(bool connected) { gamepadConnected_ = connected; }
    void InjectQuit() { quitRequested_ = true; }
    // A file dropped onto the window (its path), kept until taken.
    void InjectFileDrop(std::string path) { droppedFiles_.push_back(std::move(path)); }
    // The files dropped since the last call, oldest first.
    std::vector<std::string> TakeDroppedFiles() { return std::exchange(droppedFiles_, {}); }
    // The window lost or regained the keyboard focus; the next frame tells every
    // component through OnApplicationPause(!focused).
    void InjectFocus(bool focused) { pendingFocus_ = focused ? 1 : 0; }
    // Marks the pointer as device-driven again (backends call it on real mouse motion).
    void NoteDevicePointer() { pointerInjected_ = false; }

    static constexpr float kAxisSensitivity = 3.0f;  // units per second
    static constexpr float kAxisGravity = 3.0f;
    static constexpr float kMouseAxisScale = 0.1f;
    static constexpr float kStickDeadZone = 0.19f;
    static constexpr float kStickLookSpeed = 20.0f;  // look-axis units per second at full tilt

private:
    enum class EventKind : uint8_t { Key, Button, Move, Wheel, Delta, TouchEvt, Axis };
    struct Event {
        EventKind kind;
        int code = 0;       // key, button, finger or axis
        bool down = false;  // key/button
        TouchPhase phase = TouchPhase::Began;
        Vector2 v;
    };
    struct ButtonState {
        bool held = false, down = false, up = false;
    };
    static size_t Idx(MouseButton b) { return static_cast<size_t>(b); }
    static bool ValidButton(int b) { return b >= 0 && b < 3; }
    void Apply(const Event& e, std::vector<Event>& deferred);
    void ApplyTouch(int finger, Vector2 pos, TouchPhase phase, std::vector<Event>& deferred);
    float KeyAxis(Key negA, Key negB, Key posA, Key posB) const;

    std::unique_ptr<InputBackend> backend_;
    std::vector<Event> queue_;
    std::array<ButtonState, static_cast<size_t>(Key::Count)> keys_{};
    std::array<ButtonState, 3> buttons_{};
    Vector2 mousePosition_, mouseDelta_, wheel_;
    bool mousePresent_ = false;
    bool pointerInjected_ = false;
    std::vector<Touch> touches_;
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> pad_{};
    bool gamepadConnected_ = false;
    float horizontal_ = 0.0f, vertical_ = 0.0f;  // smoothed key parts
    float lookX_ = 0.0f, lookY_ = 0.0f;          // stick part of the look axes this frame
    bool quitRequested_ = false;
    bool keyboardBlocked_ = false;
    int pendingFocus_ = -1;  // -1 none, 0 lost, 1 regained
    std::vector<std::string> droppedFiles_;
    mutable WarnOnce warnings_;
};

}  // namespace ty
