#include "game/weapons/NyanCatBullet.h"

#include "game/ragdoll/CharacterPart.h"
#include "game/ragdoll/RagdollController.h"
#include "game/weapons/Launch.h"
#include "game/weapons/ProjectilePool.h"
#include "platform/physics/Collider.h"

namespace ty {

void NyanCatBullet::OnCollisionEnter(const Collision& c) {
    if (c.collider) Touch(*c.collider);
}

bool NyanCatBullet::Touch(Collider& other) {
    if (isActivated) return false;
    GameObject& touched = other.gameObject();
    CharacterPart* part = touched.GetComponentInParent<CharacterPart>();
    if (!part) return false;
    RagdollController* rc = part->_RagdollController.get();
    if (!rc) rc = part->GetComponentInParent<RagdollController>();
    if (!rc || rc->isPlayer) return false;
    isActivated = true;
    const Vector3 dir =
        UnitTowards(transform().position(), part->transform().position()) + Vector3::up();
    LaunchRagdoll(*rc, dir * kSpeedFactor);
    ++launches;
    if (!childObj) return true;
    LeaveSparkles(touched);
    if (auto* pooled = GetComponent<PooledProjectile>())
        pooled->Release();
    else
        engine().Destroy(&gameObject());
    return true;
}

void NyanCatBullet::LeaveSparkles(GameObject& on) {
    Log::Info("rainbow cat struck " + on.name);
    const Transform& from = childObj->transform();
    GameObject* left =
        engine().Instantiate(*childObj, from.position(), from.rotation(), &on.transform());
    if (left->transform().childCount() > 0)
        left->transform().GetChild(0)->gameObject().SetActive(true);
    engine().Destroy(left, kChildSeconds);
}

}  // namespace ty
