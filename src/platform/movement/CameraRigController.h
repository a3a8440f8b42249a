#pragma once
// A yaw/pitch camera rig. This object is the yaw pivot: each LateUpdate it
// moves to its target (plus `pivotOffset`, or to `headPoint` in first person)
// and turns by the look input. `pitchPivot`, a child, takes the pitch; without
// one this object takes both angles. `cameraArm`, under the pitch pivot, is
// slid back by `distance`; whatever sits on the arm (the camera, view markers)
// keeps its own local pose. When something lies between the pivot and the
// camera (`viewCamera`, which may sit off the arm's axis), a sphere cast from
// the pivot to the camera finds it and the arm moves so that the camera comes
// to rest on that line, in front of the obstacle. In first person the arm is
// at the pivot and, every time the rig turns, the body's local rotation
// becomes a pure yaw equal to the rig's yaw.
//
// Angles are world degrees: yaw about +Y, pitch about the rig's right axis,
// positive looking down (a positive look y turns down).
#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Ref.h"
#include "platform/core/RefRemapper.h"
#include "platform/core/math/Vector.h"
#include "platform/physics/PhysicsTypes.h"

namespace ty {

class CameraInputAdapter;
class Transform;

class CameraRigController : public Behaviour<CameraRigController> {
public:
    Ref<Transform> target;
    Ref<Transform> pitchPivot;
    Ref<Transform> cameraArm;
    // The character's visual body, turned in first person.
    Ref<Transform> body;
    // Where the rig sits in first person; without it, the third-person point.
    Ref<Transform> headPoint;
    // Absent: the adapter on this object, if any.
    Ref<CameraInputAdapter> input;

    bool isFPS = false;
    // World offset of the pivot from the target in third person.
    Vector3 pivotOffset{0.0f, 1.5f, 0.0f};
    // Degrees per unit of look input.
    float sensitivity = 1.0f;
    float minPitch = -40.0f;
    float maxPitch = 70.0f;
    // Time constants in seconds of the approach to the wanted angles / target point; 0 = at once.
    float rotationSmoothing = 0.0f;
    float followSmoothing = 0.0f;

    // The camera on the arm: its point is kept clear. Absent: the arm's own point.
    Ref<Transform> viewCamera;
    bool cameraCollision = true;
    LayerMask collisionMask = kDefaultRaycastLayers;
    // Colliders here and below never pull the camera in: the character's own capsule and
    // body parts. Other characters' still do.
    Ref<Transform> ignoreColliders;
    float collisionRadius = 0.2f;
    // Metres per second at which a pulled-in arm goes back out.
    float collisionReturnSpeed = 4.0f;

    void SetTarget(Transform* newTarget) { target = newTarget; }
    // Negative distances are taken as zero.
    void SetDistance(float metres);
    float distance() const { return distance_; }
    // The arm's length along its axis after the last pull-in (0 in first person); the
    // camera sits at currentDistance() / distance() of its full way out from the pivot.
    float currentDistance() const { return currentDistance_; }

    // Sets both the wanted and the shown angles, skipping smoothing; pitch is clamped.
    void SetRotation(float yawDeg, float pitchDeg);
    // Adds to the wanted angles, in degrees.
    void Rotate(float yawDeg, float pitchDeg);
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    float targetYaw() const { return goalYaw_; }
    float targetPitch() const { return goalPitch_; }

    void Start() override;
    void LateUpdate() override;
    void VisitRefs(RefRemapper& r) override;

private:
    CameraInputAdapter* adapter() const;
    Vector3 WantedPosition() const;
    void ApplyRotation();
    void UpdateArm(float dt);
    // How far out along the pivot-to-camera line the camera may go, 0..1.
    float ClearShare(const Transform& pivot, Vector3 cameraOnArm) const;

    float distance_ = 3.0f;
    float currentDistance_ = 3.0f;
    float yaw_ = 0.0f, pitch_ = 0.0f;
    float goalYaw_ = 0.0f, goalPitch_ = 0.0f;
    Vector3 followVelocity_;
    bool placed_ = false;
    // The next arm update takes the allowed length at once (first frame, leaving first person).
    bool snapArm_ = true;
};

}  // namespace ty
