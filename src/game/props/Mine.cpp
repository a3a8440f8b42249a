#include "game/props/Mine.h"

#include "game/props/Knock.h"
#include "game/props/TrapLaunches.h"
#include "game/ragdoll/RagdollController.h"
#include "platform/physics/Physics.h"

namespace ty {

void Mine::Awake() { TrapLaunches::Ensure(engine()); }

void Mine::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("RagdollPart") || isBomb || traps::InEditor()) return;
    Explode();
}

void Mine::Explode() {
    const Vector3 at = transform().position();
    for (Collider* c : Physics::OverlapSphere(engine(), at, kRadius)) {
        RagdollController* r = traps::RagdollOf(*c);
        // Each ragdoll once, through its pelvis.
        if (!r || !r->plevis || r->plevis.get() != &c->transform()) continue;
        const bool wasPhysical = r->isRagdollActived;
        if (!wasPhysical) traps::Knock(*r);
        const Vector3 v =
            (traps::DirectionOrZero(at, r->transform().position()) + transform().up()) * force;
        r->SetPlevisVelocity(v, false);
        TrapLaunches::Record(*this, *r, v, false);
        if (wasPhysical) Log::Info("AddVelocity");
    }
    _eventAtDestroy.Invoke();
    isBomb = true;
    StartCoroutine(Bomb());
}

Routine Mine::Bomb() {
    if (particleBomb)
        engine().Instantiate(*particleBomb, transform().position(), Quaternion::identity());
    co_await WaitSeconds{kRearmSeconds};
    isBomb = false;
    if (isHide) gameObject().SetActive(false);
}

void Mine::VisitRefs(RefRemapper& r) {
    r(particleBomb);
    _eventAtDestroy.VisitRefs(r);
}

}  // namespace ty
