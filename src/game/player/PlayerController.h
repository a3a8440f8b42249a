#pragma once
// The root of every controllable character (the main one and its clones):
// picks the animation state from the walker's motion, starts kicks and
// punches, switches weapon and camera views, gets in and out of cars and
// turns the character into a ragdoll.
#include <string>

#include "platform/core/Core.h"

namespace ty {

class RagdollController;
class TurnTowardVelocity;
class WalkerController;
class PlayerCameraController;
class PlayerAnimation;
class WeaponController;
class PlayerCarInteractive;

class PlayerController : public Behaviour<PlayerController> {
public:
    enum class WeaponState { none = 0, active = 1 };

    Ref<RagdollController> _RagdollController;
    Ref<TurnTowardVelocity> _TurnTowardVelocity;
    Ref<WalkerController> _WalkerController;
    Ref<PlayerCameraController> _cameraController;
    Ref<PlayerAnimation> _playerAnimation;
    bool isRagdollActive = false;
    bool isAttak = false;
    bool isCheckAttak = false;
    WeaponState _WeaponState = WeaponState::none;
    Ref<WeaponController> _WeaponController;
    Ref<PlayerCarInteractive> _CarInteractive;

    void Awake() override;
    void Update() override;
    void VisitRefs(RefRemapper& r) override;

    void PlayIdle();
    void ActiveKickState();
    void ActivePunchState();
    void SetIsCheckAttak(bool value) { isCheckAttak = value; }
    void ActiveRagdoll();
    void SetInCar(Transform* point);
    void SetOutCar();
    // Gets out by choice: beside the car, on its feet, walking and looking again.
    void LeaveCar();
    void Drive();
    bool IsPlayerInCar() const;
    GameObject* GetCamera() const;
    Vector3 GetForward() const;
    void SetWeaponToPlayer(const GameObject& weaponTemplate, int id);
    void DropWeapon();
    void ActiveWeapon(bool value);
    void ActiveAIMRig(bool value);
    void Shoot(bool value);
    void ChangeCameraView();
    void CopyPlayer();

    // The state the per-frame selection asks for. On the ground only "idle" or "walk", by
    // the speed along the ground: contact jitter across it is no motion, and creeping slower
    // than kIdleSpeed (nudged by a wall, settling) is standing. In the air a rise
    // beyond kRiseDeadBand shows "jump", a drop beyond kFallSpeed "fall", and anything
    // slower keeps the air state already shown, so the top of a jump does not flash "walk".
    static const char* StateForMotion(Vector3 v, bool grounded, Vector3 groundNormal,
                                      const std::string& current);
    static constexpr float kIdleSpeed = 0.15f;
    static constexpr float kRiseDeadBand = 0.1f;
    static constexpr float kFallSpeed = 0.1f;

private:
    void SetTurnEnabled(bool value);
    void ActiveHead(bool value);
};

}  // namespace ty
