#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/math/Mathf.h"

namespace ty {

namespace {

// clang-format off
constexpr std::string_view kKeyNames[] = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8",
    "Alpha9",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "Space", "Enter", "Escape", "Shift", "Ctrl", "Tab", "Backspace", "Delete", "Period", "Comma",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "JoystickA", "JoystickB", "JoystickX", "JoystickY",
    "JoystickLeftShoulder", "JoystickRightShoulder", "JoystickBack", "JoystickStart",
    "JoystickLeftStick", "JoystickRightStick",
    "JoystickDPadUp", "JoystickDPadDown", "JoystickDPadLeft", "JoystickDPadRight",
    "JoystickLeftTrigger", "JoystickRightTrigger",
};
// clang-format on
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count), "a key lacks its name");

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // std::tolower is undefined for negative values other than EOF, so a plain char above 127 has
    // to pass through unsigned char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Relies on the enum order: a keyboard key added at or after JoystickA would no longer be covered
// by keyboardBlocked_.
bool IsKeyboardKey(Key k) { return k < Key::JoystickA; }

// Moves a key axis one step per frame, at the sensitivity rate while a key is held and at the
// gravity rate back to rest. Going from 0.4 to a target of -1 first drops to 0, then takes its
// step towards -1 in the same call.
float Smooth(float current, float target, float dt) {
    if (target != 0.0f) {
        // Reversing starts from rest instead of sliding through zero.
        if (current != 0.0f && Mathf::Sign(current) != Mathf::Sign(target)) current = 0.0f;
        return Mathf::MoveTowards(current, target, Input::kAxisSensitivity * dt);
    }
    return Mathf::MoveTowards(current, 0.0f, Input::kAxisGravity * dt);
}

}  // namespace

std::string_view KeyName(Key key) {
    size_t i = static_cast<size_t>(key);
    // A value outside the table reads as "None" instead of running past its end.
    return i < std::size(kKeyNames) ? kKeyNames[i] : "None";
}

std::optional<Key> KeyFromName(std::string_view name) {
    // Starts at 1, so the text "None" gives nullopt rather than Key::None. Table names are tried
    // before the aliases below.
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (EqualsNoCase(kKeyNames[i], name)) return static_cast<Key>(i);
    // Common spellings.
    if (EqualsNoCase(name, "Return")) return Key::Enter;
    if (EqualsNoCase(name, "Esc")) return Key::Escape;
    if (EqualsNoCase(name, "Up")) return Key::UpArrow;
    if (EqualsNoCase(name, "Down")) return Key::DownArrow;
    if (EqualsNoCase(name, "Left")) return Key::LeftArrow;
    if (EqualsNoCase(name, "Right")) return Key::RightArrow;
    // Needs Alpha0 to Alpha9 to be consecutive in the enum: "7" becomes Alpha0 + 7.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (name[0] - '0'));
    return std::nullopt;
}

namespace {
// Polls nothing, so with this backend the state changes only through Inject calls made elsewhere.
class NullInputBackend : public InputBackend {
public:
    void Poll(Input&) override {}
};
}  // namespace

std::unique_ptr<InputBackend> MakeNullInputBackend() {
    return std::make_unique<NullInputBackend>();
}

Input::Input(std::unique_ptr<InputBackend> backend) : backend_(std::move(backend)) {}
Input::~Input() = default;

void Input::OnFrameBegin(Engine& engine) {
    if (backend_) {
        backend_->Poll(*this);
        if (backend_->quitRequested()) quitRequested_ = true;
    }
    BeginFrame(engine.time().unscaledDeltaTime);
    if (pendingFocus_ >= 0) {
        bool lost = pendingFocus_ == 0;
        pendingFocus_ = -1;
        engine.SetApplicationPaused(lost);
    }
}

void Input::BeginFrame(float dt) {
    // Edges last exactly one frame; held is left alone and changes only when an event or trigger
    // changes it.
    for (auto& k : keys_) k.down = k.up = false;
    for (auto& b : buttons_) b.down = b.up = false;
    mouseDelta_ = {};
    wheel_ = {};
    // Touches that ended last frame are removed only now, so callers had a whole frame to see the
    // final phase.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }

    std::vector<Event> events;
    // Swapping empties queue_, so after the loop it receives just the deferred events, and the
    // next BeginFrame applies them ahead of anything injected later.
    events.swap(queue_);
    std::vector<Event> deferred;
    for (const Event& e : events) Apply(e, deferred);
    queue_.insert(queue_.begin(), deferred.begin(), deferred.end());

    // Triggers past half travel read as keys.
    auto triggerKey = [this](Key k, float v) {
        // Writes the key state directly from the axis value, without the queue. A trigger at 0.6
        // sets down once and then stays held; at 0.5 or less it is released.
        ButtonState& s = keys_[static_cast<size_t>(k)];
        bool now = v > 0.5f;
        if (now && !s.held) s.held = s.down = true;
        if (!now && s.held) {
            s.held = false;
            s.up = true;
        }
    };
    triggerKey(Key::JoystickLeftTrigger, pad_[static_cast<size_t>(GamepadAxis::LeftTrigger)]);
    triggerKey(Key::JoystickRightTrigger, pad_[static_cast<size_t>(GamepadAxis::RightTrigger)]);

    // KeyAxis reads through GetKey, so blocking the keyboard makes the target 0 and the axis
    // glides back to rest.
    horizontal_ = Smooth(horizontal_, KeyAxis(Key::A, Key::LeftArrow, Key::D, Key::RightArrow), dt);
    vertical_ = Smooth(vertical_, KeyAxis(Key::S, Key::DownArrow, Key::W, Key::UpArrow), dt);
    // A stick gives a turning rate and is scaled by dt, while mouseDelta_ is already a distance
    // for the frame.
    lookX_ = Stick(GamepadAxis::RightX) * kStickLookSpeed * dt;
    lookY_ = Stick(GamepadAxis::RightY) * kStickLookSpeed * dt;
}

void Input::Apply(const Event& e, std::vector<Event>& deferred) {
    switch (e.kind) {
        case EventKind::Key: {
            // For a press and release queued together, the press sets down, the release sees down
            // and is deferred, and the next frame applies it. Even the quickest tap is thus held
            // for one frame. A repeated press while held changes nothing.
            ButtonState& s = keys_[static_cast<size_t>(e.code)];
            if (e.down) {
                if (s.up) {
                    deferred.push_back(e);  // released this frame: press again next frame
                } else if (!s.held) {
                    s.held = s.down = true;
                }
            } else if (s.down) {
                deferred.push_back(e);
            } else if (s.held) {
                s.held = false;
                s.up = true;
            }
            break;
        }
        case EventKind::Button: {
            ButtonState& s = buttons_[static_cast<size_t>(e.code)];
            bool left = e.code == static_cast<int>(MouseButton::Left);
            if (e.down) {
                if (s.up) {
                    deferred.push_back(e);
                } else if (!s.held) {
                    s.held = s.down = true;
                    // The left button acts as finger 0 at the last known mouse position, so a move
                    // must be queued before the click it belongs to. A real touch with id 0 shares
                    // the same entry.
                    if (left) ApplyTouch(0, mousePosition_, TouchPhase::Began, deferred);
                }
            } else if (s.down) {
                deferred.push_back(e);
            } else if (s.held) {
                s.held = false;
                s.up = true;
                if (left) ApplyTouch(0, mousePosition_, TouchPhase::Ended, deferred);
            }
            break;
        }
        case EventKind::Move:
            // The first move only records where the pointer is; without this test it would report
            // a jump from the initial position.
            if (mousePresent_) mouseDelta_ += e.v - mousePosition_;
            mousePosition_ = e.v;
            mousePresent_ = true;
            if (buttons_[Idx(MouseButton::Left)].held)
                ApplyTouch(0, mousePosition_, TouchPhase::Moved, deferred);
            break;
        case EventKind::Wheel:
            wheel_ += e.v;
            break;
        case EventKind::Delta:
            // Relative motion leaves mousePosition_ alone, so it turns the mouse axes without
            // moving the pointer or finger 0.
            mouseDelta_ += e.v;
            break;
        case EventKind::TouchEvt:
            ApplyTouch(e.code, e.v, e.phase, deferred);
            break;
        case EventKind::Axis:
            // Stays in force until the next event for this axis; BeginFrame does not reset it.
            pad_[static_cast<size_t>(e.code)] = e.v.x;
            break;
    }
}

void Input::ApplyTouch(int finger, Vector2 pos, TouchPhase phase, std::vector<Event>& deferred) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [finger](const Touch& t) { return t.fingerId == finger; });
    bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
    // Keeps this call's phase and position for replay. A deferred mouse touch comes back as a
    // touch event, not a button event.
    Event again{EventKind::TouchEvt, finger, false, phase, pos};
    if (it == touches_.end()) {
        // An end for an unknown finger is dropped, but any other phase starts a touch as Began,
        // even if it was reported as Moved.
        if (ending) return;
        touches_.push_back({finger, pos, {}, TouchPhase::Began});
        return;
    }
    Touch& t = *it;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        if (!ending) deferred.push_back(again);  // a new touch with the same finger
        return;
    }
    if (ending && t.phase == TouchPhase::Began) {
        deferred.push_back(again);  // let the touch be seen as began for one frame
        return;
    }
    // Several moves in one frame add up here, so the delta covers the whole frame.
    t.deltaPosition += pos - t.position;
    t.position = pos;
    if (ending)
        t.phase = phase;
    else if (t.phase != TouchPhase::Began && t.deltaPosition.sqrMagnitude() > 0.0f)
        t.phase = TouchPhase::Moved;
}

float Input::KeyAxis(Key negA, Key negB, Key posA, Key posB) const {
    float v = 0.0f;
    // Two keys for the same direction count once, and opposite directions cancel to 0.
    if (GetKey(posA) || GetKey(posB)) v += 1.0f;
    if (GetKey(negA) || GetKey(negB)) v -= 1.0f;
    return v;
}

float Input::Stick(GamepadAxis a) const {
    float v = pad_[static_cast<size_t>(a)];
    float m = std::fabs(v);
    if (m < kStickDeadZone) return 0.0f;
    // Rescales what lies beyond the dead zone so output starts at 0 at its edge, without a jump.
    // Were the zone 0.2, a reading of 0.6 would give 0.4 / 0.8 = 0.5.
    return Mathf::Sign(v) * std::min(1.0f, (m - kStickDeadZone) / (1.0f - kStickDeadZone));
}

bool Input::GetKey(Key key) const {
    // Blocking only hides the state: events are still tracked, so a key held throughout reads as
    // held again once unblocked.
    if (keyboardBlocked_ && IsKeyboardKey(key)) return false;
    return keys_[static_cast<size_t>(key)].held;
}
bool Input::GetKeyDown(Key key) const {
    if (keyboardBlocked_ && IsKeyboardKey(key)) return false;
    return keys_[static_cast<size_t>(key)].down;
}
bool Input::GetKeyUp(Key key) const {
    if (keyboardBlocked_ && IsKeyboardKey(key)) return false;
    return keys_[static_cast<size_t>(key)].up;
}
bool Input::anyKey() const {
    // Skips index 0, Key::None, and asks GetKey so that blocked keyboard keys do not count.
    for (size_t i = 1; i < keys_.size(); ++i)
        if (GetKey(static_cast<Key>(i))) return true;
    return false;
}
bool Input::anyKeyDown() const {
    for (size_t i = 1; i < keys_.size(); ++i)
        if (GetKeyDown(static_cast<Key>(i))) return true;
    return false;
}

Touch Input::GetTouch(int index) const {
    // An index out of range gives a default Touch, so a stale index is harmless to memory but its
    // fields mean nothing.
    if (index < 0 || index >= touchCount()) return {};
    return touches_[static_cast<size_t>(index)];
}

float Input::GetAxisRaw(std::string_view name) const {
    if (name == "Horizontal")
        return Mathf::Clamp(
            KeyAxis(Key::A, Key::LeftArrow, Key::D, Key::RightArrow) + Stick(GamepadAxis::LeftX),
            -1.0f, 1.0f);
    if (name == "Vertical")
        return Mathf::Clamp(
            KeyAxis(Key::S, Key::DownArrow, Key::W, Key::UpArrow) + Stick(GamepadAxis::LeftY),
            -1.0f, 1.0f);
    return GetAxis(name);
}

float Input::GetAxis(std::string_view name) const {
    if (name == "Horizontal")
        return Mathf::Clamp(horizontal_ + Stick(GamepadAxis::LeftX), -1.0f, 1.0f);
    if (name == "Vertical") return Mathf::Clamp(vertical_ + Stick(GamepadAxis::LeftY), -1.0f, 1.0f);
    if (name == "Mouse X") return mouseDelta_.x * kMouseAxisScale + lookX_;
    if (name == "Mouse Y") return mouseDelta_.y * kMouseAxisScale + lookY_;
    if (name == "Mouse ScrollWheel") return wheel_.y * 0.1f;
    if (name == "Left Trigger") return pad_[static_cast<size_t>(GamepadAxis::LeftTrigger)];
    if (name == "Right Trigger") return pad_[static_cast<size_t>(GamepadAxis::RightTrigger)];
    TY_WARN_ONCE_PER(warnings_, name, "Input: no axis named \"" + std::string(name) + "\"");
    return 0.0f;
}

void Input::InjectKey(Key key, bool down) {
    // Apply uses the code as an array index unchecked, so values outside the enum must be stopped
    // here.
    if (key == Key::None || key >= Key::Count) return;
    queue_.push_back({EventKind::Key, static_cast<int>(key), down, TouchPhase::Began, {}});
}
void Input::InjectMouseMove(Vector2 position) {
    // Set at once, before the event is applied; wheel and relative motion do not set it.
    pointerInjected_ = true;
    queue_.push_back({EventKind::Move, 0, false, TouchPhase::Began, position});
}
void Input::InjectMouseButton(MouseButton button, bool down) {
    pointerInjected_ = true;
    queue_.push_back({EventKind::Button, static_cast<int>(button), down, TouchPhase::Began, {}});
}
void Input::InjectMouseWheel(Vector2 delta) {
    queue_.push_back({EventKind::Wheel, 0, false, TouchPhase::Began, delta});
}
void Input::InjectMouseDelta(Vector2 delta) {
    queue_.push_back({EventKind::Delta, 0, false, TouchPhase::Began, delta});
}
void Input::InjectTouch(int fingerId, Vector2 position, TouchPhase phase) {
    pointerInjected_ = true;
    queue_.push_back({EventKind::TouchEvt, fingerId, false, phase, position});
}
void Input::InjectGamepadAxis(GamepadAxis axis, float value) {
    // Keeps Apply from indexing past the pad axes. The value travels in the x component of the
    // event's vector.
    if (axis >= GamepadAxis::Count) return;
    queue_.push_back(
        {EventKind::Axis, static_cast<int>(axis), false, TouchPhase::Began, {value, 0}});
}

}  // namespace ty
