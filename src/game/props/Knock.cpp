#include "game/props/Knock.h"

#include "game/flow/GameManager.h"
#include "game/ragdoll/CharacterPart.h"
#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/RagdollController.h"
#include "platform/physics/Collider.h"

namespace ty::traps {

RagdollController* RagdollOf(const GameObject& part) {
    const CharacterPart* p = part.GetComponent<CharacterPart>();
    return p ? p->_RagdollController.get() : nullptr;
}

RagdollController* RagdollOf(const Collider& collider) { return RagdollOf(collider.gameObject()); }

void Knock(RagdollController& r) {
    if (r.isRagdollActived) return;
    if (r.isPlayer) {
        GameManager* gm = GameManager::instance.get();
        if (gm && gm->_GameState == GameState::Player) gm->ActiveRagdoll();
        return;
    }
    // An enemy collapses with a physical ragdoll the trap then pushes; a ragdoll
    // that is not under an Enemy is scenery and stays standing.
    if (Enemy* enemy = r.GetComponentInParent<Enemy>()) enemy->ActiveRagdollMine();
}

bool InEditor() {
    GameManager* gm = GameManager::instance.get();
    return gm && gm->_GameState == GameState::Editor;
}

Vector3 DirectionOrZero(Vector3 from, Vector3 to) {
    const Vector3 d = to - from;
    return d.magnitude() < 0.00001f ? Vector3::zero() : d / d.magnitude();
}

}  // namespace ty::traps
