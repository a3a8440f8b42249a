#pragma once
// Moves the character's camera between its third-person, first-person and
// weapon view points and tells the rig whether the view is first-person.
#include "platform/core/Core.h"

namespace ty {

class CameraRigController;

class PlayerCameraController : public Behaviour<PlayerCameraController> {
public:
    Ref<CameraRigController> _CameraController;
    Ref<GameObject> _PlayerCamera;
    Ref<Transform> fpsPoint;
    Ref<Transform> tpsPoint;
    Ref<Transform> fpsShoot;

    void SetActiveCamera(bool value);
    // Anywhere but the third-person point counts as first person.
    bool isCameraFPSPoint() const;
    void SetFPSWeapon();
    void SetTPS();
    void ChangeCameraFPS();
    void ChangeCameraWeapon();
    bool isFPS() const;
    void VisitRefs(RefRemapper& r) override;

private:
    void MoveTo(const Ref<Transform>& point, bool fps);
};

}  // namespace ty
