#include "game/props/Gear.h"

#include "game/props/Knock.h"
#include "game/props/TrapLaunches.h"
#include "game/ragdoll/RagdollController.h"
#include "platform/physics/Rigidbody.h"

namespace ty {

void Gear::Awake() { TrapLaunches::Ensure(engine()); }

void Gear::FixedUpdate() { transform().Rotate({0, speed * time().fixedDeltaTime, 0}); }

void Gear::OnCollisionEnter(const Collision& collision) {
    if (!collision.rigidbody || !collision.rigidbody->CompareTag("RagdollPart")) return;
    RagdollController* r = traps::RagdollOf(collision.rigidbody->gameObject());
    if (!r) return;
    const Vector3 impulse = transform().right() * power;
    r->AddForce(impulse, ForceMode::Impulse);
    // What the pelvis gained; kinematic bodies gain nothing.
    if (r->isRagdollActived && !r->_Bodies.empty() && r->_Bodies[0])
        TrapLaunches::Record(*this, *r, impulse / r->_Bodies[0]->mass(), true);
}

}  // namespace ty
