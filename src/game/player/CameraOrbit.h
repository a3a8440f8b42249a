#pragma once
// The camera that follows the tumbling ragdoll's pelvis; on activation its
// pivot turns to the character camera's rotation, and from then on the look
// input (look area, right-mouse drag, right stick) orbits the pivot around the
// pelvis: yaw about world up, pitch about the pivot's right axis, in degrees.
#include "platform/core/Core.h"

namespace ty {

class CameraInputAdapter;

class CameraOrbit : public Behaviour<CameraOrbit> {
public:
    Ref<Transform> target;
    Ref<Transform> camLook;
    Ref<Transform> _tr;
    // Absent: the adapter on this object, if any.
    Ref<CameraInputAdapter> input;
    // Degrees per unit of look input, as on the character's rig.
    float orbitSpeed = 1.0f;
    // Positive looks down.
    float minPitch = -30.0f;
    float maxPitch = 65.0f;

    void Start() override;
    void LateUpdate() override;
    void ActiveCameraOrbit(Transform* look);
    void VisitRefs(RefRemapper& r) override;

private:
    void Orbit();
};

}  // namespace ty
