#include "game/weapons/GuitarGun.h"

#include "game/player/PlayerController.h"
#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/RagdollController.h"
#include "game/weapons/Launch.h"
#include "platform/physics/Physics.h"

namespace ty {

void GuitarGun::Start() {
    if (mainCamera) return;
    if (PlayerController* pc = GetComponentInParent<PlayerController>())
        if (GameObject* cam = pc->GetCamera()) mainCamera = Ref<Transform>(&cam->transform());
}

void GuitarGun::Shoot() {
    const Transform& from = mainCamera ? *mainCamera.get() : transform();
    RaycastHit hit;
    if (!Physics::Raycast(engine(), from.position(), from.forward(), hit, Physics::kInfinity,
                          _LayerMask, QueryTriggerInteraction::Ignore))
        return;
    GameObject& struck = hit.collider->gameObject();
    if (!struck.GetComponent<Enemy>()) return;
    RagdollController* rc = struck.GetComponentInChildren<RagdollController>(true);
    if (!rc || rc->isPlayer) return;
    const Vector3 dir = UnitTowards(from.position(), struck.transform().position()) + Vector3::up();
    LaunchRagdoll(*rc, dir * kSpeedFactor);
    ++launches;
}

}  // namespace ty
