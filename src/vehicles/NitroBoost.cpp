#include "vehicles/NitroBoost.h"

#include <algorithm>

#include "platform/physics/Rigidbody.h"
#include "platform/ui/Ui.h"
#include "vehicles/RoadgripVehicleController.h"

namespace ty {

int BoostNotification::Add(std::function<void()> fn) {
    listeners_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
}

void BoostNotification::Remove(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void BoostNotification::Notify() const {
    auto snapshot = listeners_;  // a listener may unsubscribe while we walk
    for (auto& l : snapshot) l.second();
}

void NitroBoost::Start() {
    audioSource = GetComponent<AudioSource>();
    if (!audioSource) {
        auto* source = gameObject().AddComponent<AudioSource>();
        source->playOnAwake = false;
        audioSource = source;
    }
    audioSource->spatialBlend = 1.0f;
    if (nitroVfx) {
        nitroVfx->SetActive(false);
        OnBoostStart.Add([this] {
            if (nitroVfx) nitroVfx->SetActive(true);
        });
        OnBoostEnd.Add([this] {
            if (nitroVfx) nitroVfx->SetActive(false);
        });
    }
    OnBoostStart.Add([this] { boostEvents.onBoostStart.Invoke(); });
    OnBoostEnd.Add([this] { boostEvents.onBoostEnd.Invoke(); });
    OnBoostCooldownStart.Add([this] { boostEvents.onCooldownStart.Invoke(); });
    OnBoostCooldownEnd.Add([this] { boostEvents.onCooldownEnd.Invoke(); });
}

void NitroBoost::FixedUpdate() {
    HandleInput();
    RunTimers(time().fixedDeltaTime);
}

bool NitroBoost::KeyHeld() const {
    const Input* input = engine().GetSystem<Input>();
    return input && (input->GetKey(activationKey) || input->GetKey(Key::JoystickB));
}

bool NitroBoost::ButtonHeld() const {
    return useMobileInput && activationButton && activationButton->isPressed();
}

void NitroBoost::HandleInput() {
    const bool keyHeld = KeyHeld() && TakesDriverKeys(vehicle.get());
    const bool keyPressed = keyHeld && !keyWasHeld_;
    keyWasHeld_ = keyHeld;
    const bool buttonHeld = ButtonHeld() && TakesDriverKeys(vehicle.get());
    const bool held = keyHeld || buttonHeld;
    switch (activationMode) {
        case ActivationMode::Hold:
            if (!held)
                EndBoost();
            else if (CanBoost())
                StartBoost();
            break;
        case ActivationMode::Toggle:
            // A held on-screen button counts as a new press every step.
            if (keyPressed || buttonHeld) {
                if (CanBoost())
                    StartBoost();
                else
                    EndBoost();
            }
            break;
        case ActivationMode::SingleUse:
            if (held && CanBoost()) StartBoost();
            break;
    }
}

void NitroBoost::RunTimers(float step) {
    if (isBoosting) {
        if (boostTimer > 0.0f) {
            boostTimer -= step;
            ApplyBoost();
        } else {
            EndBoost();
        }
    }
    // The lock-out counts only once the boost is over.
    if (!isBoosting && cooldownTimer > 0.0f) {
        cooldownTimer -= step;
        if (!isCooldownActive) {
            isCooldownActive = true;
            OnBoostCooldownStart.Notify();
        }
        if (cooldownTimer <= 0.0f) {
            isCooldownActive = false;
            OnBoostCooldownEnd.Notify();
        }
    }
}

void NitroBoost::StartBoost() {
    isBoosting = true;
    boostTimer = boostDuration;
    cooldownTimer = boostDuration + boostCooldown;
    OnBoostStart.Notify();
    if (!audioSource) return;
    if (boostStartClip) audioSource->PlayOneShot(boostStartClip);
    if (boostLoopClip) {
        audioSource->clip = boostLoopClip;
        audioSource->loop = true;
        audioSource->Play();
    }
}

void NitroBoost::EndBoost() {
    if (!isBoosting) return;
    isBoosting = false;
    boostTimer = 0.0f;
    OnBoostEnd.Notify();
    if (!audioSource) return;
    if (audioSource->loop) audioSource->Stop();
    if (boostEndClip) audioSource->PlayOneShot(boostEndClip);
}

Vector3 NitroBoost::Direction() const {
    switch (boostDirection) {
        case BoostDirection::Backward:
            return -transform().forward();
        case BoostDirection::Custom:
            return transform().TransformDirection(customBoostDirection);
        case BoostDirection::Forward:
        default:
            return transform().forward();
    }
}

float NitroBoost::Magnitude() const {
    const float elapsed = boostDuration - boostTimer;
    switch (boostType) {
        case BoostType::Exponential:
            return boostPower * elapsed;
        case BoostType::CustomCurve:
            return boostDuration > 0.0f ? boostPower * boostCurve.Evaluate(elapsed / boostDuration)
                                        : 0.0f;
        case BoostType::Linear:
        default:
            return boostPower;
    }
}

void NitroBoost::ApplyBoost() {
    if (!vehicleBody) return;
    if (maxSpeed > 0.0f && vehicleBody->velocity().magnitude() >= maxSpeed) return;
    vehicleBody->AddForce(Direction() * Magnitude(), ForceMode::Force);
}

void NitroBoost::VisitRefs(RefRemapper& r) {
    r(vehicleBody);
    r(activationButton);
    r(nitroVfx);
    r(vehicle);
    r(audioSource);
    boostEvents.onBoostStart.VisitRefs(r);
    boostEvents.onBoostEnd.VisitRefs(r);
    boostEvents.onCooldownStart.VisitRefs(r);
    boostEvents.onCooldownEnd.VisitRefs(r);
}

}  // namespace ty
