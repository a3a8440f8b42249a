#include "game/weapons/Launch.h"

#include "game/flow/GameManager.h"
#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/RagdollController.h"

namespace ty {

void LaunchRagdoll(RagdollController& victim, Vector3 velocity) {
    if (!victim.isRagdollActived) {
        if (victim.isPlayer) {
            GameManager* gm = GameManager::instance.get();
            if (gm && gm->_GameState == GameState::Player) gm->ActiveRagdoll();
        } else if (Enemy* enemy = victim.GetComponentInParent<Enemy>()) {
            enemy->ActiveRagdollMine();
        }
    }
    victim.SetPlevisVelocity(velocity, false);
}

Vector3 UnitTowards(Vector3 from, Vector3 to) {
    Vector3 d = to - from;
    return d.magnitude() <= 1e-5f ? Vector3::zero() : d.normalized();
}

}  // namespace ty
