#include "game/weapons/DuckBullet.h"

#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/RagdollController.h"
#include "game/weapons/DuckTally.h"
#include "game/weapons/Launch.h"
#include "game/weapons/ProjectilePool.h"
#include "platform/physics/Collider.h"

namespace ty {

void DuckBullet::Awake() { DuckTally::Ensure(engine()); }

void DuckBullet::OnCollisionEnter(const Collision& c) {
    if (isActivated || c.contacts.empty()) return;
    isActivated = true;
    GameObject& touched = c.collider ? c.collider->gameObject() : *c.gameObject;
    if (isExp) {
        Plant(c, touched);
        return;
    }
    Enemy* enemy = touched.GetComponentInParent<Enemy>();
    RagdollController* rc = enemy ? enemy->_RagdollController.get() : nullptr;
    if (!rc) return;
    const Vector3 dir =
        UnitTowards(transform().position(), touched.transform().position()) + Vector3::up();
    LaunchRagdoll(*rc, dir * kSpeedFactor);
    if (DuckTally* tally = DuckTally::Of(*this)) ++tally->duckLaunches;
}

void DuckBullet::Plant(const Collision& c, GameObject& touched) {
    if (duckChild) {
        const ContactPoint& contact = c.contacts.front();
        // The normal points out of the touched surface: the bomb stands on it.
        GameObject* bomb = engine().Instantiate(
            *duckChild, contact.point, Quaternion::FromToRotation(Vector3::up(), contact.normal));
        bomb->transform().SetParent(&touched.transform());
        if (DuckTally* tally = DuckTally::Of(*this)) ++tally->bombsStuck;
    }
    Remove();
}

void DuckBullet::Remove() {
    if (auto* pooled = GetComponent<PooledProjectile>())
        pooled->Release();
    else
        engine().Destroy(&gameObject());
}

}  // namespace ty
