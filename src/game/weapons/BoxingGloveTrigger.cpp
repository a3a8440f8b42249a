#include "game/weapons/BoxingGloveTrigger.h"

#include "game/flow/GameManager.h"
#include "game/ragdoll/CharacterPart.h"
#include "game/ragdoll/RagdollController.h"
#include "game/weapons/BoxingGlove.h"
#include "game/weapons/Launch.h"
#include "platform/physics/Collider.h"

namespace ty {

void BoxingGloveTrigger::VisitRefs(RefRemapper& r) {
    r(_Glove);
    r(vectorToMove);
}

void BoxingGloveTrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("RagdollPart")) return;
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->_GameState == GameState::Editor) return;
    if (_Glove) _Glove->PlayAnimation();
    RagdollController* rc = nullptr;
    if (auto* part = other.GetComponent<CharacterPart>()) rc = part->_RagdollController.get();
    if (!rc) rc = other.GetComponentInParent<RagdollController>();
    if (!rc) return;
    const Vector3 dir = vectorToMove ? vectorToMove->forward() : transform().forward();
    LaunchRagdoll(*rc, dir * power);
    ++punches;
}

}  // namespace ty
