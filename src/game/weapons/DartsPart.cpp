#include "game/weapons/DartsPart.h"

#include "game/flow/GameManager.h"
#include "game/weapons/Darts.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ty {
namespace {

bool Knocks(const Collision& c) {
    // The tag may sit on the collider's object or on the body it belongs to.
    for (const GameObject* g : {c.collider ? &c.collider->gameObject() : nullptr, c.gameObject})
        if (g && (g->CompareTag("RagdollPart") || g->CompareTag("Car"))) return true;
    return false;
}

}  // namespace

void DartsPart::VisitRefs(RefRemapper& r) {
    r(_Darts);
    r(_Body);
}

void DartsPart::OnCollisionEnter(const Collision& collision) {
    if (isActivated || !Knocks(collision)) return;
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->_GameState == GameState::Editor) return;
    isActivated = true;
    if (_Body) _Body->setIsKinematic(false);
    if (_Darts) _Darts->PlaySound();
}

void DartsPart::ResetState() {
    // Still first, so that the body follows the Transform back.
    if (_Body) _Body->setIsKinematic(true);
    transform().setLocalPosition(Vector3::zero());
    transform().setLocalRotation(Quaternion::identity());
    isActivated = false;
}

}  // namespace ty
