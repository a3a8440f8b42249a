#pragma once
// Spins a body about its own up axis while a key is held: left turns it one
// way, right the other, left winning when both are held.
#include "platform/core/Core.h"
#include "platform/input/Input.h"

namespace ty {

class Rigidbody;

class LocalAxisTorqueController : public Behaviour<LocalAxisTorqueController> {
public:
    // Found on this object when created if not set.
    Ref<Rigidbody> rb;
    Key rotateLeftKey = Key::Q;
    Key rotateRightKey = Key::E;
    float torqueAmount = 10.0f;  // rad/s² while held

    void Awake() override;
    void FixedUpdate() override;
    void VisitRefs(RefRemapper& r) override { r(rb); }
};

}  // namespace ty
