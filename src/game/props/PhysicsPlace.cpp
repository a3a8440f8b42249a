#include "game/props/PhysicsPlace.h"

#include "platform/physics/Rigidbody.h"

namespace ty {

void PhysicsPlace::OnCollisionEnter(const Collision&) {
    if (_Body) _Body->setIsKinematic(false);
}

void PhysicsPlace::ResetState() {
    // Still first, so that the body follows the Transform back.
    if (_Body) _Body->setIsKinematic(true);
    transform().setLocalPosition(startPos);
    transform().setLocalEulerAngles(startRot);
}

}  // namespace ty
