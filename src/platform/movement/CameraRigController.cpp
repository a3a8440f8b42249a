#include "platform/movement/CameraRigController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/movement/InputAdapters.h"
#include "platform/physics/Physics.h"

namespace ty {

namespace {

// Euler angles may read 350 for a slight upward pitch; this gives -10, which the pitch clamp keeps
// instead of forcing it to maxPitch.
float Signed180(float deg) { return Mathf::DeltaAngle(0.0f, deg); }

// 1 - e^(-dt/tau): the share of the remaining gap closed this frame.
float Approach(float dt, float tau) { return tau > 0.0f ? 1.0f - std::exp(-dt / tau) : 1.0f; }

}  // namespace

// The explicit reference wins; otherwise the component is looked up on each call, so an adapter
// added later is still found.
CameraInputAdapter* CameraRigController::adapter() const {
    if (CameraInputAdapter* a = input.get()) return a;
    return GetComponent<CameraInputAdapter>();
}

// A non-finite length keeps the old one. The current length is set too, so the change is not
// eased.
void CameraRigController::SetDistance(float metres) {
    distance_ = std::isfinite(metres) ? std::max(0.0f, metres) : distance_;
    currentDistance_ = distance_;
}

void CameraRigController::SetRotation(float yawDeg, float pitchDeg) {
    goalYaw_ = yaw_ = yawDeg;
    // Ordering the two limits first keeps the clamp valid when minPitch is above maxPitch.
    goalPitch_ = pitch_ =
        Mathf::Clamp(pitchDeg, std::min(minPitch, maxPitch), std::max(minPitch, maxPitch));
    ApplyRotation();
}

void CameraRigController::Rotate(float yawDeg, float pitchDeg) {
    // A NaN added to the goal yaw would stay there, since later turns only add to it.
    if (!std::isfinite(yawDeg) || !std::isfinite(pitchDeg)) return;
    goalYaw_ += yawDeg;
    goalPitch_ = Mathf::Clamp(goalPitch_ + pitchDeg, std::min(minPitch, maxPitch),
                              std::max(minPitch, maxPitch));
}

void CameraRigController::Start() {
    float yawDeg = transform().eulerAngles().y;
    float pitchDeg = pitchPivot ? pitchPivot->localEulerAngles().x : transform().eulerAngles().x;
    SetRotation(Signed180(yawDeg), Signed180(pitchDeg));
    currentDistance_ = isFPS ? 0.0f : distance_;
}

// First person without a head point falls through to the target; with neither, the rig stays where
// it is.
Vector3 CameraRigController::WantedPosition() const {
    if (isFPS && headPoint) return headPoint->position();
    if (const Transform* t = target.get()) return t->position() + pivotOffset;
    return transform().position();
}

void CameraRigController::ApplyRotation() {
    if (Transform* pivot = pitchPivot.get()) {
        transform().setRotation(Quaternion::Euler(0.0f, yaw_, 0.0f));
        pivot->setLocalRotation(Quaternion::Euler(pitch_, 0.0f, 0.0f));
    } else {
        transform().setRotation(Quaternion::Euler(pitch_, yaw_, 0.0f));
    }
    if (isFPS) {
        if (Transform* b = body.get()) b->setLocalRotation(Quaternion::Euler(0.0f, yaw_, 0.0f));
    }
}

float CameraRigController::ClearShare(const Transform& pivot, Vector3 cameraOnArm) const {
    PhysicsWorld* world = engine().GetSystem<PhysicsWorld>();
    if (!cameraCollision || !world) return 1.0f;
    // The camera's point with the arm all the way out, seen from the pivot.
    Vector3 way = pivot.TransformVector(cameraOnArm + Vector3(0.0f, 0.0f, -distance_));
    float length = way.magnitude();
    if (!(length > 1e-4f)) return 1.0f;
    RaycastHit hit;
    if (!Physics::SphereCast(*world, pivot.position(), collisionRadius, way, hit, length,
                             collisionMask, QueryTriggerInteraction::Ignore, ignoreColliders.get()))
        return 1.0f;
    return std::clamp(hit.distance / length, 0.0f, 1.0f);
}

void CameraRigController::UpdateArm(float dt) {
    Transform* arm = cameraArm.get();
    if (!arm) return;
    if (isFPS || distance_ <= 0.0f) {
        currentDistance_ = 0.0f;
        snapArm_ = isFPS;
        arm->setLocalPosition(Vector3::zero());
        return;
    }
    const Transform& pivot = pitchPivot ? *pitchPivot.get() : transform();
    // The arm only slides, so the camera's offset on it is the same wherever it is.
    Vector3 onArm;
    if (const Transform* cam = viewCamera.get(); cam && cam != arm && cam->IsChildOf(*arm))
        onArm = arm->InverseTransformPoint(cam->position());
    float allowed = distance_ * ClearShare(pivot, onArm);
    // Pull in at once so the view is never blocked; ease back out. Leaving first
    // person jumps straight to the allowed length.
    if (allowed < currentDistance_ || snapArm_ || collisionReturnSpeed <= 0.0f)
        currentDistance_ = allowed;
    else
        currentDistance_ = Mathf::MoveTowards(currentDistance_, allowed, collisionReturnSpeed * dt);
    snapArm_ = false;
    // Shortening the camera's whole way from the pivot, off-axis part included, keeps it on
    // the line the cast checked.
    const float share = currentDistance_ / distance_;
    arm->setLocalPosition(Vector3(0.0f, 0.0f, -currentDistance_) - onArm * (1.0f - share));
}

void CameraRigController::LateUpdate() {
    const float dt = time().deltaTime;
    if (CameraInputAdapter* a = adapter()) {
        Vector2 look = a->GetLookInput();
        Rotate(look.x * sensitivity, look.y * sensitivity);
    }
    // Keep the unbounded yaw small; shown and wanted angles shift together.
    if (std::fabs(goalYaw_) > 720.0f) {
        // A goal of 800 gives a shift of 720: goal 80, and a shown yaw of 790 becomes 70, so the
        // gap of 10 is unchanged.
        float shift = 360.0f * std::floor(goalYaw_ / 360.0f);
        goalYaw_ -= shift;
        yaw_ -= shift;
    }
    // The exponential share makes easing toward a fixed goal independent of frame rate; a dt equal
    // to the time constant closes about 63% of the gap.
    float k = Approach(dt, rotationSmoothing);
    yaw_ += (goalYaw_ - yaw_) * k;
    pitch_ += (goalPitch_ - pitch_) * k;

    Vector3 wanted = WantedPosition();
    // The first placement jumps to the target instead of gliding from the starting position.
    // Clearing the velocity keeps later smoothing from resuming with an old speed.
    if (!placed_ || isFPS || followSmoothing <= 0.0f || dt <= 0.0f) {
        transform().setPosition(wanted);
        followVelocity_ = Vector3::zero();
        placed_ = true;
    } else {
        transform().setPosition(Vector3::SmoothDamp(transform().position(), wanted, followVelocity_,
                                                    followSmoothing, Mathf::Infinity, dt));
    }
    ApplyRotation();
    UpdateArm(dt);
}

void CameraRigController::VisitRefs(RefRemapper& r) {
    r(target);
    r(pitchPivot);
    r(cameraArm);
    r(body);
    r(headPoint);
    r(input);
    r(viewCamera);
    r(ignoreColliders);
}

}  // namespace ty
