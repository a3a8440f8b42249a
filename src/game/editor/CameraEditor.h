#pragma once
// The editor's fly camera: a body steered along the right and forward axes of
// `Camera` (pitch included, so pushing forward while looking down descends)
// by the on-screen joystick, plus the desktop keys' fly input, which also
// goes straight up and down. `Camera` turns (yaw and pitch, relative to the
// body, which never turns) with the look area's drag and the desktop's mouse
// look. Velocities in m/s, angles in degrees.
#include "platform/core/Core.h"

namespace ty {

class LookArea;
class OnScreenJoystick;
class Rigidbody;

class CameraEditor : public Behaviour<CameraEditor> {
public:
    static constexpr float kMaxPitch = 85.0f;

    Ref<Transform> Camera;
    Ref<OnScreenJoystick> _joystick;  // taken from the touch-input hub before the first frame
    Ref<LookArea> _lookArea;          // likewise
    Ref<Rigidbody> _Body;
    float moveSpeed = 10.0f;       // at full deflection
    float touchLookSpeed = 0.15f;  // degrees per canvas unit of drag
    // Desktop fly input for the next steps: x right, y up, z forward, each -1..1.
    Vector3 keyMove;
    float keySpeedFactor = 1.0f;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void VisitRefs(RefRemapper& r) override;

    // One metre along the camera's own right axis, so that a copy lands beside its source.
    void PlusPositionAtCopy();
    // Turns the view by `yaw` (right positive) and `pitch` (down positive); pitch stays
    // within kMaxPitch of level.
    void Look(float yaw, float pitch);
    // Turns the view to face `point` (nothing when it is where the view is).
    void LookAt(Vector3 point);
    // Puts the camera's view origin at `point`, at once.
    void MoveViewTo(Vector3 point);
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }

private:
    void ApplyView();
    void Teleport(Vector3 p);
    float yaw_ = 0.0f, pitch_ = 0.0f;
};

}  // namespace ty
