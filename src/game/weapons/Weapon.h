#pragma once
// One weapon, on the root of its template: fire timing (one shot per press, or
// automatic at `fireRate` seconds of scaled time while held), the aim ray from
// the player camera, the projectile, the muzzle flash and the shot sound.
// Behaviours that are not plain projectiles hang on the start and end events.
// Main thread only.
#include "platform/audio/AudioClip.h"
#include "platform/core/Core.h"

namespace ty {

class ParticleSystem;
class ProjectilePool;

class Weapon : public Behaviour<Weapon> {
public:
    // How far the aim ray reaches (metres); a ray that hits nothing aims at its end.
    static constexpr float kAimDistance = 75.0f;

    Ref<Transform> lHendIK;
    Ref<Transform> rHandIK;
    float shootForce = 10.0f;  // N·s per projectile
    bool isOneShoot = true;
    float fireRate = 0.25f;  // seconds between automatic shots
    Ref<GameObject> bulletTemplate;
    // When set, shots are taken from it (its template is the projectile) in place of new copies.
    Ref<ProjectilePool> bulletPool;
    Ref<GameObject> hideGO;
    Ref<Transform> spawnPoint;
    Ref<ParticleSystem> flash;
    AudioClipRef shootClip;
    // The player camera; taken from the holding character before the first frame when unset.
    Ref<Transform> mainCamera;
    LayerMask _LayerMask = LayerMask::Everything();
    Event<> _EventStartShoot;
    Event<> _EventEndShoot;

    // For reports and tests: shots fired, and those whose aim ray met a collider.
    int shots = 0;
    int hits = 0;
    Vector3 lastAimPoint;

    void Start() override;
    void Update() override;
    void VisitRefs(RefRemapper& r) override;

    // True on press, false on release of the fire control.
    void ActiveShoot(bool value);
    // Fires one shot now.
    void Shoot();

    // The aim point of a shot fired now; `hit` says whether the ray met a collider.
    Vector3 AimPoint(bool& hit) const;
    // Where a ray along `from`'s forward axis meets `mask` within `distance`, or its end.
    static Vector3 AimAlong(Engine& engine, const Transform& from, float distance, LayerMask mask,
                            bool& hit);
    // The camera of the character holding `part`, or null when no character holds it.
    static Transform* HolderCamera(const Component& part);
    bool isShooting() const { return isShoot; }
    float timer() const { return timerPerFire; }

private:
    void RestartFlash();
    void PlayShotSound();

    float timerPerFire = 0.0f;
    bool isShoot = false;
};

}  // namespace ty
