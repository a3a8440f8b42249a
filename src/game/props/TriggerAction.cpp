#include "game/props/TriggerAction.h"

#include "game/props/Knock.h"
#include "platform/physics/Collider.h"

namespace ty {

void TriggerAction::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("RagdollPart") && !traps::InEditor()) _Event.Invoke();
}

}  // namespace ty
