#include "game/weapons/Weapon.h"

#include <algorithm>

#include "game/editor/SpawnedObjects.h"
#include "game/player/PlayerController.h"
#include "game/ragdoll/RagdollController.h"
#include "game/ragdoll/RagdollSFX.h"
#include "game/weapons/ProjectilePool.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"

namespace ty {

void Weapon::VisitRefs(RefRemapper& r) {
    r(lHendIK);
    r(rHandIK);
    r(bulletTemplate);
    r(bulletPool);
    r(hideGO);
    r(spawnPoint);
    r(flash);
    r(mainCamera);
    _EventStartShoot.VisitRefs(r);
    _EventEndShoot.VisitRefs(r);
}

Transform* Weapon::HolderCamera(const Component& part) {
    PlayerController* pc = part.GetComponentInParent<PlayerController>();
    GameObject* cam = pc ? pc->GetCamera() : nullptr;
    return cam ? &cam->transform() : nullptr;
}

void Weapon::Start() {
    if (!mainCamera) mainCamera = Ref<Transform>(HolderCamera(*this));
}

void Weapon::ActiveShoot(bool value) {
    isShoot = value;
    if (value) {
        // Primed: an automatic weapon fires on the very next frame.
        timerPerFire = fireRate;
        _EventStartShoot.Invoke();
        if (isOneShoot) Shoot();
        return;
    }
    timerPerFire = 0.0f;
    if (hideGO) hideGO->SetActive(true);
    _EventEndShoot.Invoke();
}

void Weapon::Update() {
    if (!isShoot || isOneShoot) return;
    if (timerPerFire >= fireRate) {
        timerPerFire = 0.0f;
        Shoot();
        return;
    }
    timerPerFire += time().deltaTime;
    if (timerPerFire >= fireRate * 0.5f && hideGO && !hideGO->activeSelf()) hideGO->SetActive(true);
}

Vector3 Weapon::AimAlong(Engine& engine, const Transform& from, float distance, LayerMask mask,
                         bool& hit) {
    const Vector3 origin = from.position();
    const Vector3 dir = from.forward();
    RaycastHit h;
    hit = Physics::Raycast(engine, origin, dir, h, distance, mask, QueryTriggerInteraction::Ignore);
    return hit ? h.point : origin + dir * distance;
}

Vector3 Weapon::AimPoint(bool& hit) const {
    const Transform& from =
        mainCamera ? *mainCamera.get() : (spawnPoint ? *spawnPoint.get() : transform());
    return AimAlong(engine(), from, kAimDistance, _LayerMask, hit);
}

void Weapon::Shoot() {
    bool hit = false;
    lastAimPoint = AimPoint(hit);
    ++shots;
    if (hit) ++hits;
    if (bulletTemplate || bulletPool) {
        const Transform& muzzle = spawnPoint ? *spawnPoint.get() : transform();
        const Vector3 from = muzzle.position();
        Vector3 dir = lastAimPoint - from;
        dir = dir.magnitude() <= 1e-5f ? Vector3::zero() : dir.normalized();
        GameObject* bullet = bulletPool
                                 ? bulletPool->Take(from, muzzle.rotation())
                                 : engine().Instantiate(*bulletTemplate, from, muzzle.rotation());
        if (dir.sqrMagnitude() > 0.0f)
            bullet->transform().setRotation(Quaternion::LookRotation(dir));
        if (SpawnedObjects* reg = SpawnedObjects::instance.get()) {
            // Nothing empties the list but projectiles expire: keep it to the live ones.
            DropDestroyed(reg->DestroyAtRefresh);
            // A pooled shot comes back: listed once.
            if (std::find(reg->DestroyAtRefresh.begin(), reg->DestroyAtRefresh.end(), bullet) ==
                reg->DestroyAtRefresh.end())
                reg->DestroyAtRefresh.push_back(Ref<GameObject>(bullet));
        }
        if (auto* rb = bullet->GetComponent<Rigidbody>())
            rb->AddForce(dir * shootForce, ForceMode::Impulse);
        if (hideGO) hideGO->SetActive(false);
    }
    RestartFlash();
    PlayShotSound();
}

void Weapon::RestartFlash() {
    ParticleSystem* f = flash.get();
    if (!f) return;
    std::vector<ParticleSystem*> effects{f};
    for (ParticleSystem* p : f->gameObject().GetComponentsInChildren<ParticleSystem>())
        if (p != f) effects.push_back(p);
    for (ParticleSystem* p : effects)
        if (p->isPlaying()) p->Stop();
    for (ParticleSystem* p : effects) p->Play();
}

void Weapon::PlayShotSound() {
    if (!shootClip) return;
    PlayerController* pc = GetComponentInParent<PlayerController>();
    RagdollController* rc = pc ? pc->_RagdollController.get() : nullptr;
    if (RagdollSFX* sfx = rc ? rc->_RagdollSfx.get() : nullptr) sfx->PlayCustomClip(shootClip);
}

}  // namespace ty
