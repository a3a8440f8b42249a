#pragma once
// A prop that stands still (kinematic) until anything touches it, then falls
// and tumbles; ResetState puts it back on its placed local pose, still again.
#include "platform/core/Core.h"

namespace ty {

class Rigidbody;

class PhysicsPlace : public Behaviour<PhysicsPlace> {
public:
    Ref<Rigidbody> _Body;
    Vector3 startPos;
    Vector3 startRot;  // local Euler angles, degrees

    void OnCollisionEnter(const Collision& collision) override;
    void ResetState();
    void VisitRefs(RefRemapper& r) override { r(_Body); }
};

}  // namespace ty
