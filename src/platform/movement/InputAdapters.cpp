#include "platform/movement/InputAdapters.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace ty {

namespace {

// Limits the length, not each axis, so a diagonal (1, 1) becomes about (0.71, 0.71).
Vector2 ClampStick(Vector2 v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {};
    return Vector2::ClampMagnitude(v, 1.0f);
}

// There is no dead zone: a stick at (0.001, 0) counts as in use and blocks the fallback.
bool IsZero(Vector2 v) { return v.x == 0.0f && v.y == 0.0f; }

bool ClockStopped(const Component& c) { return c.time().timeScale <= 0.0f; }

}  // namespace

// ---- CharacterInputAdapter ----

void CharacterInputAdapter::SetMoveInput(Vector2 stick) { move_ = ClampStick(stick); }

Input* CharacterInputAdapter::input() const { return engine().GetSystem<Input>(); }

void CharacterInputAdapter::Start() {
    if (mobileOnStart) isMobile = true;
}

Vector2 CharacterInputAdapter::OnScreenMove() const {
    // A source's value has not passed through SetMoveInput, so it is clamped here.
    return moveSource_ ? ClampStick(moveSource_()) : move_;
}

Vector2 CharacterInputAdapter::GetMoveInput() const {
    if (ClockStopped(*this)) return {};
    if (isMobile) {
        Vector2 stick = OnScreenMove();
        if (!IsZero(stick) || !keyboardFallback) return stick;
    }
    Input* in = input();
    if (!in) return {};
    return ClampStick({in->GetAxis("Horizontal"), in->GetAxis("Vertical")});
}

bool CharacterInputAdapter::GetJump() {
    bool jump = jumpHeld_ || jumpPressed_ || (jumpSource_ && jumpSource_());
    jumpPressed_ = false;
    if (ClockStopped(*this)) return false;
    if (!jump && keyboardJump) {
        if (Input* in = input()) jump = in->GetKey(Key::Space) || in->GetKey(Key::JoystickA);
    }
    return jump;
}

// ---- CameraInputAdapter ----

void CameraInputAdapter::SetSensitivity(float multiplier) {
    if (!std::isfinite(multiplier)) {
        Log::Warning("CameraInputAdapter: ignored a non-finite look sensitivity on '" +
                     gameObject().name + "'");
        return;
    }
    if (multiplier == sensitivity_) return;
    // Stored before the event runs, so listeners read the new value, and one that sets the same
    // value again does not fire it anew.
    sensitivity_ = multiplier;
    onSensitivityChanged.Invoke(multiplier);
}

void CameraInputAdapter::RefreshSensitivity() {
    if (sensitivitySource_) SetSensitivity(sensitivitySource_());
}

Vector2 CameraInputAdapter::DesktopLook() const {
    Input* in = engine().GetSystem<Input>();
    if (!in) return {};
    float x = in->GetAxis("Mouse X");
    float y = in->GetAxis("Mouse Y");
    if (holdRightMouseToLook && !in->GetMouseButton(MouseButton::Right)) {
        // The mouse axes include the right stick; keep only the stick.
        x -= in->mouseDelta().x * Input::kMouseAxisScale;
        y -= in->mouseDelta().y * Input::kMouseAxisScale;
    }
    return {x, -y};
}

Vector2 CameraInputAdapter::GetLookInput() const {
    if (ClockStopped(*this)) return {};
    Vector2 look;
    bool fromScreen = false;
    if (isMobile) {
        Vector2 delta = lookSource_ ? lookSource_() : lookDelta_;
        if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) delta = {};
        if (!IsZero(delta) || !mouseFallback) {
            look = delta * sensitivity_;
            fromScreen = true;
        }
    }
    if (!fromScreen) look = DesktopLook();
    if (invertHorizontal) look.x = -look.x;
    if (invertVertical) look.y = -look.y;
    return look;
}

}  // namespace ty
