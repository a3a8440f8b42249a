#include "game/props/Slide.h"

#include "game/props/Knock.h"
#include "game/props/TrapLaunches.h"
#include "game/ragdoll/RagdollController.h"
#include "platform/physics/Physics.h"

namespace ty {

void Slide::Awake() { TrapLaunches::Ensure(engine()); }

void Slide::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("RagdollPart") || !isActiveRagdoll) return;
    for (Collider* c :
         Physics::OverlapSphere(engine(), other.transform().position(), kKnockRadius, _LayerMask))
        if (RagdollController* r = traps::RagdollOf(*c)) traps::Knock(*r);
}

void Slide::OnTriggerStay(Collider& other) {
    if (!other.CompareTag("RagdollPart") || traps::InEditor()) return;
    RagdollController* r = traps::RagdollOf(other);
    if (!r) return;
    const Vector3 a = transform().forward() * power;
    r->AddForce(a, ForceMode::Acceleration);
    if (r->isRagdollActived) TrapLaunches::Record(*this, *r, a * time().fixedDeltaTime, true);
}

}  // namespace ty
