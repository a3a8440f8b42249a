#pragma once
// Turns its own object's yaw toward a walker's horizontal velocity, so the
// visual body faces where the character goes. Copies of a character may point
// `walker` at another character's walker to face the way it moves.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/RefRemapper.h"

namespace ty {

class WalkerController;

class TurnTowardVelocity : public Behaviour<TurnTowardVelocity> {
public:
    // Absent: the nearest walker on this object or above it, found at start.
    Ref<WalkerController> walker;
    // Degrees per second; zero or less turns at once.
    float turnSpeed = 720.0f;
    // Slower horizontal motion (m/s) keeps the current facing.
    float minSpeed = 0.1f;

    void Start() override;
    void Update() override;
    void VisitRefs(RefRemapper& r) override;
};

}  // namespace ty
