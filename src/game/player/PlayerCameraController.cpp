/*
 * Switches views by copying a view point's local position onto the camera object and setting the
 * rig's isFPS in the same step. The two toggles decide from where the camera is, not from that
 * flag.
 */
#include "game/player/PlayerCameraController.h"

#include "platform/movement/CameraRigController.h"

namespace ty {

void PlayerCameraController::VisitRefs(RefRemapper& r) {
    r(_CameraController);
    r(_PlayerCamera);
    r(fpsPoint);
    r(tpsPoint);
    r(fpsShoot);
}

void PlayerCameraController::SetActiveCamera(bool value) {
    if (_PlayerCamera) _PlayerCamera->SetActive(value);
}

// Local positions are compared, so the camera and tpsPoint need a common parent. A missing camera
// or point gives false.
bool PlayerCameraController::isCameraFPSPoint() const {
    if (!_PlayerCamera || !tpsPoint) return false;
    Vector3 d = _PlayerCamera->transform().localPosition() - tpsPoint->localPosition();
    // The limit is a squared distance: within about 0.00001 units still counts as third person.
    return !(d.sqrMagnitude() < 9.9999994e-11f);
}

bool PlayerCameraController::isFPS() const { return _CameraController && _CameraController->isFPS; }

// The flag changes even when the point is missing and the camera stays put.
void PlayerCameraController::MoveTo(const Ref<Transform>& point, bool fps) {
    if (_CameraController) _CameraController->isFPS = fps;
    if (_PlayerCamera && point) _PlayerCamera->transform().setLocalPosition(point->localPosition());
}

void PlayerCameraController::SetFPSWeapon() { MoveTo(fpsShoot, true); }
void PlayerCameraController::SetTPS() { MoveTo(tpsPoint, false); }

void PlayerCameraController::ChangeCameraFPS() {
    if (!isCameraFPSPoint())
        MoveTo(fpsPoint, true);
    else
        MoveTo(tpsPoint, false);
}

void PlayerCameraController::ChangeCameraWeapon() {
    if (!isCameraFPSPoint())
        MoveTo(fpsShoot, true);
    else
        MoveTo(tpsPoint, false);
}

}  // namespace ty
