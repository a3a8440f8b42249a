#pragma once
// The editor's fly camera: a body steered by the on-screen joystick along the
// right and forward axes of `Camera` (pitch included, so pushing forward while
// looking down descends). Velocities in m/s.
#include "platform/core/Core.h"

namespace ty {

class OnScreenJoystick;
class Rigidbody;

class CameraEditor : public Behaviour<CameraEditor> {
public:
    Ref<Transform> Camera;
    Ref<OnScreenJoystick> _joystick;  // taken from the touch-input hub before the first frame
    Ref<Rigidbody> _Body;
    float moveSpeed = 10.0f;  // at full deflection

    void Start() override;
    void FixedUpdate() override;
    void VisitRefs(RefRemapper& r) override;

    // One metre along the camera's own right axis, so that a copy lands beside its source.
    void PlusPositionAtCopy();
};

}  // namespace ty
