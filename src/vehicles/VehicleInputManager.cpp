#include "vehicles/VehicleInputManager.h"

#include "game/player/InputSystemUI.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/math/Mathf.h"

namespace ty {
namespace {

float Held(const Ref<VehicleUiButton>& b) { return b && b->isPressed ? 1.0f : 0.0f; }

float Toward(float current, float target, float fraction) {
    return Mathf::LerpUnclamped(current, target, Mathf::Clamp01(fraction));
}

}  // namespace

// A gamepad adds to the keys: the left stick steers, the right trigger accelerates,
// the left one brakes and reverses, A pulls the handbrake. The arrows drive as WASD do.
float VehicleInputManager::GetKeyboardSteerInput() const {
    const Input* in = engine().GetSystem<Input>();
    if (!in) return 0.0f;
    return Mathf::Clamp(
        (in->GetKey(keyboardInput.steerLeft) || in->GetKey(Key::LeftArrow) ? -1.0f : 0.0f) +
            (in->GetKey(keyboardInput.steerRight) || in->GetKey(Key::RightArrow) ? 1.0f : 0.0f) +
            in->Stick(GamepadAxis::LeftX),
        -1.0f, 1.0f);
}

float VehicleInputManager::GetKeyboardAccelerationInput() const {
    const Input* in = engine().GetSystem<Input>();
    if (!in) return 0.0f;
    return Mathf::Clamp(
        (in->GetKey(keyboardInput.accelerate) || in->GetKey(Key::UpArrow) ? 1.0f : 0.0f) -
            (in->GetKey(keyboardInput.decelerate) || in->GetKey(Key::DownArrow) ? 1.0f : 0.0f) +
            in->gamepadAxis(GamepadAxis::RightTrigger) - in->gamepadAxis(GamepadAxis::LeftTrigger),
        -1.0f, 1.0f);
}

float VehicleInputManager::GetKeyboardHandbrakeInput() const {
    const Input* in = engine().GetSystem<Input>();
    return in && (in->GetKey(keyboardInput.handBrake) || in->GetKey(Key::JoystickA)) ? 1.0f : 0.0f;
}

float VehicleInputManager::GetMobileSteerInput() const {
    return -Held(mobileInput.steerLeft) + Held(mobileInput.steerRight);
}

float VehicleInputManager::GetMobileAccelerationInput() const {
    return Held(mobileInput.accelerate) - Held(mobileInput.decelerate);
}

float VehicleInputManager::GetMobileHandbrakeInput() const { return Held(mobileInput.handBrake); }

void VehicleInputManager::Start() {
    if (InputSystemUI* ui = InputSystemUI::instance.get()) {
        mobileInput = ui->_MobileCarInput;
        useMobileInput = true;
    }
}

VehicleInputManager::Raw VehicleInputManager::ReadRaw() const {
    if (scripted_) return *scripted_;
    Raw keys{GetKeyboardSteerInput(), GetKeyboardAccelerationInput(), GetKeyboardHandbrakeInput()};
    if (!useMobileInput) return keys;
    // The buttons take over while a finger is on one, so a desktop keyboard still drives.
    const bool touched = Held(mobileInput.steerLeft) + Held(mobileInput.steerRight) +
                             Held(mobileInput.accelerate) + Held(mobileInput.decelerate) +
                             Held(mobileInput.handBrake) >
                         0.0f;
    if (!touched) return keys;
    return {GetMobileSteerInput(), GetMobileAccelerationInput(), GetMobileHandbrakeInput()};
}

void VehicleInputManager::Smooth(const Raw& raw, float dt) {
    acceleration_ =
        raw.throttle == 0.0f ? 0.0f : Toward(acceleration_, raw.throttle, dt * kPressRate);
    steer_ = Toward(steer_, raw.steer, dt * (raw.steer != 0.0f ? kPressRate : kReleaseRate));
    handbrake_ = raw.handbrake;
}

void VehicleInputManager::Update() { Smooth(ReadRaw(), time().deltaTime); }

}  // namespace ty
