#pragma once
// A side-scrolling follow camera with look-ahead along x, and a slow-motion
// effect that drops the time scale and brings it back linearly in real time.
// Available to content; no game code calls it.
#include "platform/core/Core.h"

namespace ty {

class CameraFollow : public Behaviour<CameraFollow> {
public:
    Ref<Transform> target;
    float damping = 1.0f;
    float lookAheadFactor = 3.0f;
    float lookAheadReturnSpeed = 0.5f;
    float lookAheadMoveThreshold = 0.1f;
    float m_OffsetZ = 0.0f;
    Vector3 m_LastTargetPosition;
    Vector3 m_CurrentVelocity;
    Vector3 m_LookAheadPos;
    Ref<Transform> _rotateCameraPivot;
    Ref<Transform> posCameraStarted;
    bool DoSlow = false;
    float slowDownFactor = 0.05f;
    float slowdownLenth = 2.0f;  // real seconds back to full speed

    void FixedUpdate() override;
    void Update() override;
    void VisitRefs(RefRemapper& r) override {
        r(target);
        r(_rotateCameraPivot);
        r(posCameraStarted);
    }

    // Drops to slowDownFactor speed; the physics step is left for the interface to restore.
    void DoSlowMotion();
    // Turns the pivot back to the start rotation over 0.5 s.
    void SetCameraRotation();
};

}  // namespace ty
