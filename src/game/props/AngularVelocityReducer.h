#pragma once
// Takes away part of a body's spin about one axis; content events call it (a
// wheel that brakes, a platform that settles).
#include "platform/core/Core.h"

namespace ty {

class Rigidbody;

class AngularVelocityReducer : public Behaviour<AngularVelocityReducer> {
public:
    // Found on this object before the first frame when not set.
    Ref<Rigidbody> rb;

    void Start() override;
    void VisitRefs(RefRemapper& r) override { r(rb); }

    // Removes `percentage` (clamped to [0, 1]) of the spin about `axis` (any length;
    // a zero axis removes nothing). Without a body: an error line, nothing else.
    void CancelLocalAxisAngularSpeed(float percentage, Vector3 axis);
    // About the body's own right, up and forward axes.
    void cancelAngularSpeed_local_X(float Amount);
    void cancelAngularSpeed_local_Y(float Amount);
    void cancelAngularSpeed_local_Z(float Amount);
};

}  // namespace ty
