#pragma once
// A spinning gear: turns about its own up axis at `speed` degrees per second
// and kicks every ragdoll that touches it along its right axis with an
// impulse of `power` on each of its bodies. Give it a kinematic body so that
// its turning moves what it touches.
#include "platform/core/Core.h"

namespace ty {

class Gear : public Behaviour<Gear> {
public:
    float speed = 90.0f;
    float power = 20.0f;

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace ty
