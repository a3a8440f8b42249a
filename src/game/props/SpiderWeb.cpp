#include "game/props/SpiderWeb.h"

#include "game/props/Knock.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ty {

void SpiderWeb::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("RagdollPart") || traps::InEditor()) return;
    if (auto* body = other.GetComponent<Rigidbody>()) body->setIsKinematic(true);
}

}  // namespace ty
