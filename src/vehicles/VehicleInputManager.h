#pragma once
// Turns the car keys (and a gamepad) or the on-screen car buttons into the smoothed steer,
// throttle and handbrake values the car controller latches every frame.
// Steer eases toward the held direction (rate 15) and re-centres faster
// (rate 25); throttle eases in but drops to 0 the moment it is let go.
#include <optional>

#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "vehicles/VehicleUiButton.h"

namespace ty {

class VehicleInputManager : public Behaviour<VehicleInputManager> {
public:
    static constexpr float kPressRate = 15.0f;
    static constexpr float kReleaseRate = 25.0f;

    struct KeyboardInput {
        Key steerLeft = Key::A;
        Key steerRight = Key::D;
        Key accelerate = Key::W;
        Key decelerate = Key::S;
        Key handBrake = Key::Space;
    };
    // Raw values before smoothing: steer and throttle -1, 0 or 1, handbrake 0 or 1.
    struct Raw {
        float steer = 0.0f;
        float throttle = 0.0f;
        float handbrake = 0.0f;
    };

    KeyboardInput keyboardInput;
    bool useMobileInput = false;
    MobileCarInput mobileInput;

    float SteerInput() const { return steer_; }
    float AccelerationInput() const { return acceleration_; }
    float HandbrakeInput() const { return handbrake_; }

    float GetKeyboardSteerInput() const;
    float GetKeyboardAccelerationInput() const;
    float GetKeyboardHandbrakeInput() const;
    float GetMobileSteerInput() const;
    float GetMobileAccelerationInput() const;
    float GetMobileHandbrakeInput() const;

    // Scripted runs drive through this instead of keys and buttons; nullopt gives them back.
    void SetScriptedInput(std::optional<Raw> raw) { scripted_ = raw; }

    // One frame of smoothing toward `raw` over `dt` seconds.
    void Smooth(const Raw& raw, float dt);

    void Start() override;
    void Update() override;
    void VisitRefs(RefRemapper& r) override { mobileInput.VisitRefs(r); }

private:
    Raw ReadRaw() const;

    float steer_ = 0.0f;
    float acceleration_ = 0.0f;
    float handbrake_ = 0.0f;
    std::optional<Raw> scripted_;
};

}  // namespace ty
