#include "game/player/PlayerController.h"

#include "game/flow/GameManager.h"
#include "game/flow/UIController.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerCameraController.h"
#include "game/ragdoll/RagdollController.h"
#include "game/weapons/WeaponController.h"
#include "platform/core/FailSoft.h"
#include "platform/movement/CameraRigController.h"
#include "platform/movement/TurnTowardVelocity.h"
#include "platform/movement/WalkerController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/PlayerCarInteractive.h"

namespace ty {

void PlayerController::VisitRefs(RefRemapper& r) {
    r(_RagdollController);
    r(_TurnTowardVelocity);
    r(_WalkerController);
    r(_cameraController);
    r(_playerAnimation);
    r(_WeaponController);
    r(_CarInteractive);
}

void PlayerController::Awake() {
    PlayIdle();
    _WeaponState = WeaponState::none;
}

const char* PlayerController::StateForMotion(Vector3 v, bool grounded, Vector3 groundNormal,
                                             const std::string& current) {
    const float still = kIdleSpeed * kIdleSpeed;
    if (grounded) {
        Vector3 along = Vector3::ProjectOnPlane(v, groundNormal.normalized());
        return along.sqrMagnitude() < still ? "idle" : "walk";
    }
    if (v.y > kRiseDeadBand) return "jump";
    if (v.y < -kFallSpeed) return "fall";
    if (current == "jump") return "jump";
    if (current == "fall") return "fall";
    return v.sqrMagnitude() < still ? "idle" : "walk";
}

void PlayerController::Update() {
    if (isRagdollActive || isAttak || IsPlayerInCar()) return;
    TY_FAIL_NULL(this, _WalkerController, "the character has no walker controller");
    TY_FAIL_NULL(this, _playerAnimation, "the character has no PlayerAnimation");
    const WalkerController& w = *_WalkerController.get();
    _playerAnimation->PlayAnimation(StateForMotion(w.velocity(), w.isGrounded(), w.groundNormal(),
                                                   _playerAnimation->lastAnimationState));
}

// Ends an attack: clearing isAttak hands the choice of clip back to Update.
void PlayerController::PlayIdle() {
    isAttak = false;
    isCheckAttak = false;
    if (_playerAnimation) _playerAnimation->PlayAnimation("idle");
}

// isAttak holds Update off until PlayIdle clears it.
void PlayerController::ActiveKickState() {
    isAttak = true;
    if (_playerAnimation) _playerAnimation->PlayAnimation("kick");
}

void PlayerController::ActivePunchState() {
    isAttak = true;
    if (_playerAnimation) _playerAnimation->PlayAnimation("punch");
}

void PlayerController::SetTurnEnabled(bool value) {
    if (_TurnTowardVelocity) _TurnTowardVelocity->setEnabled(value);
}

void PlayerController::ActiveHead(bool value) {
    if (_RagdollController) _RagdollController->ActiveHead(value);
}

// Runs once, as isRagdollActive blocks repeats. The car is left first, so the character is already
// at the exit point, with its part colliders on, when the bodies become physical.
void PlayerController::ActiveRagdoll() {
    if (isRagdollActive) return;
    if (IsPlayerInCar()) SetOutCar();
    if (_playerAnimation) _playerAnimation->ActiveRagdoll();
    if (_RagdollController) _RagdollController->ActivateRagdoll();
    ActiveHead(true);
    isRagdollActive = true;
    if (_WeaponState == WeaponState::active) DropWeapon();
}

void PlayerController::SetInCar(Transform* point) {
    if (_WeaponState == WeaponState::active) DropWeapon();
    if (_RagdollController) _RagdollController->ActiveColliders(false);
    if (auto* rb = GetComponent<Rigidbody>()) rb->setIsKinematic(true);
    if (auto* col = GetComponent<Collider>()) col->setEnabled(false);
    if (_WalkerController) _WalkerController->lockWalk = true;
    if (_TurnTowardVelocity)
        _TurnTowardVelocity->transform().setLocalRotation(Quaternion::identity());
    transform().SetParent(point, true);
    transform().setLocalPosition({});
    transform().setLocalRotation(Quaternion::identity());
    if (_playerAnimation) _playerAnimation->PlayAnimation("inCar");
    if (_cameraController) _cameraController->SetActiveCamera(false);
}

void PlayerController::SetOutCar() {
    transform().SetParent(nullptr, true);
    if (_CarInteractive)
        if (Transform* exit = _CarInteractive->pointExitCar())
            transform().setPosition(exit->position());
    if (_RagdollController) _RagdollController->ActiveColliders(true);
    if (_CarInteractive) _CarInteractive->ActiveCar(false);
}

void PlayerController::LeaveCar() {
    if (!IsPlayerInCar()) return;
    const Transform* seat = transform().parent();
    const Vector3 car = seat ? seat->position() : transform().position();
    SetOutCar();
    // Facing the car, so the drive button is there to get back in.
    Vector3 heading = car - transform().position();
    heading.y = 0.0f;
    transform().setRotation(heading.sqrMagnitude() > 1e-6f ? Quaternion::LookRotation(heading)
                                                           : Quaternion::identity());
    if (auto* rb = GetComponent<Rigidbody>()) {
        rb->setIsKinematic(false);
        rb->setVelocity({});
    }
    if (auto* col = GetComponent<Collider>()) col->setEnabled(true);
    if (_WalkerController) _WalkerController->lockWalk = false;
    if (_cameraController) {
        _cameraController->SetActiveCamera(true);
        if (CameraRigController* rig = _cameraController->_CameraController.get())
            rig->SetRotation(transform().eulerAngles().y, 10.0f);
    }
}

void PlayerController::Drive() {
    if (_CarInteractive) _CarInteractive->Drive();
}

bool PlayerController::IsPlayerInCar() const {
    return _CarInteractive && _CarInteractive->isActive;
}

GameObject* PlayerController::GetCamera() const {
    return _cameraController ? _cameraController->_PlayerCamera.get() : nullptr;
}

// Facing comes from the turning object when there is one, because the root need not rotate with
// the motion.
Vector3 PlayerController::GetForward() const {
    return _TurnTowardVelocity ? _TurnTowardVelocity->transform().forward() : transform().forward();
}

void PlayerController::SetWeaponToPlayer(const GameObject& weaponTemplate, int id) {
    // Spawned first, so the weapon is there when ActiveWeapon switches the weapon state and the
    // aim rig on.
    if (_WeaponController) _WeaponController->SpawnWeapon(weaponTemplate, id);
    ActiveWeapon(true);
    if (UIController::instance) UIController::instance->ActiveWeaponState(true);
}

void PlayerController::DropWeapon() {
    ActiveWeapon(false);
    if (UIController::instance) UIController::instance->ActiveWeaponState(false);
}

// Shared by picking up and dropping. It does not tell the UI; SetWeaponToPlayer and DropWeapon do
// that themselves.
void PlayerController::ActiveWeapon(bool value) {
    if (_WeaponController) _WeaponController->ActiveWeaponState(value);
    _WeaponState = value ? WeaponState::active : WeaponState::none;
    if (value) {
        SetTurnEnabled(false);
        ActiveHead(true);
        if (_cameraController) _cameraController->SetFPSWeapon();
        if (_WeaponController) _WeaponController->ActiveAimRig(true);
    } else {
        ActiveHead(true);
        SetTurnEnabled(true);
        if (_cameraController) _cameraController->SetTPS();
        if (_WeaponController) _WeaponController->DropWeapon();
    }
}

void PlayerController::ActiveAIMRig(bool value) {
    if (_WeaponController) _WeaponController->ActiveAimRig(value);
}

void PlayerController::Shoot(bool value) {
    // A release always reaches the weapon: the view may have left the weapon view while
    // fire was held, and an automatic weapon would otherwise fire on for ever.
    if (!value || (_cameraController && _cameraController->isCameraFPSPoint())) {
        if (_WeaponController) _WeaponController->Shoot(value);
        return;
    }
    // In third person a press brings the weapon view back instead of firing.
    SetTurnEnabled(false);
    ActiveHead(true);
    if (_cameraController) _cameraController->SetFPSWeapon();
    ActiveAIMRig(true);
}

void PlayerController::ChangeCameraView() {
    // The view being left, read before the camera moves. ChangeCameraFPS repeats the same test, so
    // it must run after this line for the turning, head and aim settings to match the view it
    // moves to.
    bool fps = _cameraController && _cameraController->isCameraFPSPoint();
    if (_WeaponState != WeaponState::none) {
        bool aim;
        if (fps) {
            ActiveHead(true);
            SetTurnEnabled(true);
            aim = false;
        } else {
            SetTurnEnabled(false);
            ActiveHead(true);
            aim = true;
        }
        if (_cameraController) _cameraController->ChangeCameraFPS();
        ActiveAIMRig(aim);
    } else {
        if (fps) {
            ActiveHead(true);
            SetTurnEnabled(true);
        } else {
            SetTurnEnabled(false);
            ActiveHead(false);  // the head would fill a first-person view
        }
        if (_cameraController) _cameraController->ChangeCameraFPS();
    }
}

void PlayerController::CopyPlayer() {
    if (!_cameraController)
        _cameraController = Ref<PlayerCameraController>(GetComponent<PlayerCameraController>());
    GameManager* gm = GameManager::instance.get();
    PlayerController* main = gm ? gm->_playerController.get() : nullptr;
    if (main && main->_WalkerController) {
        if (_TurnTowardVelocity) _TurnTowardVelocity->walker = main->_WalkerController;
        if (_WalkerController)
            _WalkerController->referenceCamera = main->_WalkerController->referenceCamera;
    }
    if (_cameraController) _cameraController->SetActiveCamera(false);
    if (gm) gm->_ClonedPlayers.push_back(Ref<PlayerController>(this));
}

}  // namespace ty
