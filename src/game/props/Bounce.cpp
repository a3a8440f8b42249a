#include "game/props/Bounce.h"

#include "game/props/Knock.h"
#include "game/props/TrapLaunches.h"
#include "game/ragdoll/RagdollController.h"
#include "platform/physics/Collider.h"

namespace ty {

void Bounce::Awake() { TrapLaunches::Ensure(engine()); }

void Bounce::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("RagdollPart") || traps::InEditor()) return;
    RagdollController* r = traps::RagdollOf(other);
    if (!r) return;
    if (isActiveRagdoll) traps::Knock(*r);
    const Vector3 dir = AtPlayerPosition ? traps::DirectionOrZero(transform().position(),
                                                                  other.transform().position())
                                         : transform().up();
    r->SetPlevisVelocity(dir * power, false);
    // A standing body ignores it (kinematic): only a thrown ragdoll is a launch.
    if (r->isRagdollActived) TrapLaunches::Record(*this, *r, dir * power, false);
}

}  // namespace ty
