/*
 * Takes a walker's velocity, drops its vertical part and turns this object's world yaw toward what
 * remains, leaving it alone when the motion is too slow.
 */
#include "platform/movement/TurnTowardVelocity.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/movement/WalkerController.h"

namespace ty {

void TurnTowardVelocity::Start() {
    if (!walker) walker = GetComponentInParent<WalkerController>();
}

void TurnTowardVelocity::Update() {
    const WalkerController* w = walker.get();
    if (!w) return;
    Vector3 v = w->velocity();
    Vector3 flat(v.x, 0.0f, v.z);
    if (flat.sqrMagnitude() <= minSpeed * minSpeed) return;
    // With x first, yaw 0 faces +Z: a velocity along +X gives 90 degrees.
    float goal = std::atan2(flat.x, flat.z) * Mathf::Rad2Deg;
    float current = transform().eulerAngles().y;
    float yaw = turnSpeed > 0.0f
                    ? Mathf::MoveTowardsAngle(current, goal, turnSpeed * time().deltaTime)
                    : goal;
    // Writes a pure world yaw, so pitch and roll are reset on each turn.
    transform().setRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
}

void TurnTowardVelocity::VisitRefs(RefRemapper& r) { r(walker); }

}  // namespace ty
