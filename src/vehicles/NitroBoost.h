#pragma once
// Nitro: an extra push on the car body for a limited time, then a lock-out
// that starts once the boost ends. Held, toggled or fired once by a key or an
// on-screen button. Physics steps. Main thread only.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/core/math/AnimationCurve.h"
#include "platform/input/Input.h"

namespace ty {

class Rigidbody;
class RoadgripVehicleController;
class Selectable;

enum class BoostType : int { Linear = 0, Exponential = 1, CustomCurve = 2 };
enum class ActivationMode : int { SingleUse = 0, Toggle = 1, Hold = 2 };
enum class BoostDirection : int { Forward = 0, Backward = 1, Custom = 2 };

// Events a template wires to its own listeners.
struct BoostEvents {
    Event<> onBoostStart;
    Event<> onBoostEnd;
    Event<> onCooldownStart;
    Event<> onCooldownEnd;
};

// Code-level subscribers; Add returns the id that Remove takes. A copy of the
// car starts with none: the subscribers belong to the original.
class BoostNotification {
public:
    BoostNotification() = default;
    BoostNotification(const BoostNotification&) {}
    BoostNotification& operator=(const BoostNotification&) { return *this; }
    int Add(std::function<void()> fn);
    void Remove(int id);
    void Notify() const;
    int count() const { return static_cast<int>(listeners_.size()); }

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextId_ = 1;
};

class NitroBoost : public Behaviour<NitroBoost> {
public:
    Ref<Rigidbody> vehicleBody;
    // When set, the key and button work only while this car has a driver.
    Ref<RoadgripVehicleController> vehicle;
    BoostType boostType = BoostType::Linear;
    ActivationMode activationMode = ActivationMode::Hold;
    BoostDirection boostDirection = BoostDirection::Forward;
    Vector3 customBoostDirection{0, 0, 1};
    float boostPower = 1000.0f;
    float boostDuration = 5.0f;
    float boostCooldown = 10.0f;
    float maxSpeed = 100.0f;  // m/s; 0 or less: no limit
    Key activationKey = Key::Shift;
    bool useMobileInput = false;
    // Pressed from pointer down to pointer up.
    Ref<Selectable> activationButton;
    AnimationCurve boostCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Ref<GameObject> nitroVfx;
    AudioClipRef boostStartClip;
    AudioClipRef boostLoopClip;
    AudioClipRef boostEndClip;
    Ref<AudioSource> audioSource;
    BoostEvents boostEvents;

    BoostNotification OnBoostStart;
    BoostNotification OnBoostEnd;
    BoostNotification OnBoostCooldownStart;
    BoostNotification OnBoostCooldownEnd;

    float boostTimer = 0.0f;
    float cooldownTimer = 0.0f;
    bool isBoosting = false;
    bool isCooldownActive = false;

    bool CanBoost() const { return cooldownTimer <= 0.0f && !isBoosting; }
    void StartBoost();
    void EndBoost();
    void ApplyBoost();
    bool IsBoosting() const { return isBoosting; }
    float GetRemainingBoostTime() const { return boostTimer; }
    float GetRemainingCooldownTime() const { return cooldownTimer; }
    bool IsCooldownActive() const { return isCooldownActive; }

    void Start() override;
    void FixedUpdate() override;
    void VisitRefs(RefRemapper& r) override;

private:
    bool KeyHeld() const;
    bool ButtonHeld() const;
    void HandleInput();
    void RunTimers(float step);
    Vector3 Direction() const;
    float Magnitude() const;
    bool keyWasHeld_ = false;  // the key's state at the previous step, to see a press
};

}  // namespace ty
