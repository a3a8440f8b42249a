#include "game/ragdoll/CharacterPart.h"

#include "game/ragdoll/RagdollController.h"
#include "platform/physics/Collider.h"

namespace ty {

void CharacterPart::VisitRefs(RefRemapper& r) { r(_RagdollController); }

void CharacterPart::ActiveColliders(bool value) {
    for (Collider* c : gameObject().GetComponents<Collider>()) c->setEnabled(value);
}

}  // namespace ty
