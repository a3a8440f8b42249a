#include "game/ragdoll/CharacterPart.h"

#include <cmath>

#include "game/props/VoxelCollision.h"
#include "game/ragdoll/RagdollController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty {

void CharacterPart::VisitRefs(RefRemapper& r) {
    r(_RagdollController);
    r(_Body);
    r(_Colliders);
    r(vox);
}

void CharacterPart::Awake() {
    if (!_Body) _Body = Ref<Rigidbody>(GetComponent<Rigidbody>());
    if (!_RagdollController)
        _RagdollController = Ref<RagdollController>(GetComponentInParent<RagdollController>());
}

void CharacterPart::ActiveColliders(bool value) {
    for (auto& c : _Colliders)
        if (c) c->setEnabled(value);
}

void CharacterPart::OnCollisionEnter(const Collision& collision) {
    if (collision.gameObject && collision.gameObject->tag == "RagdollPart") return;
    RagdollController* rc = _RagdollController.get();
    const float speed = _Body ? _Body->velocity().magnitude() : 0.0f;
    const bool physical = rc && rc->isRagdollActived;
    if (!physical) return;
    if (speed >= kBoneSpeed)
        rc->PlaySFXBone(partId, static_cast<int>(std::trunc(speed)), speed);
    else if (speed >= kHitSpeed)
        rc->PlaySFXHit();

    if (isActive || speed <= kCarveSpeed || collision.contacts.empty()) return;
    Log::Info("Start des");
    const ContactPoint& c = collision.contacts[0];
    if (VoxelCollision::instance) VoxelCollision::instance->posParticle = c.point;
    if (DynamicVoxelObj* v = vox.get()) {
        auto data = std::make_shared<DestructionData>(DestructionData::DestructionType::Sphere,
                                                      c.point, c.point - c.normal * radius, radius);
        if (v->AddDestruction(std::move(data), {}, &transform())) ++carves;
    }
    isActive = true;
    StartCoroutine(CoolDown());
}

Routine CharacterPart::CoolDown() {
    co_await WaitSeconds{kCarveCooldown};
    isActive = false;
}

}  // namespace ty
