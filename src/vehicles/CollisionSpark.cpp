#include "vehicles/CollisionSpark.h"

#include "platform/physics/PhysicsTypes.h"

namespace ty {

void CollisionSpark::Start() {
    auto* source = gameObject().AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 1.0f;
    CollisionAudioSource = source;
}

void CollisionSpark::OnCollisionEnter(const Collision& collision) {
    if (collision.impulse.magnitude() <= Collision_impulse || collision.contacts.empty()) return;
    if (CollisionSpark_template)
        engine().Destroy(
            engine().Instantiate(*CollisionSpark_template, collision.GetContact(0).point,
                                 Quaternion::identity()),
            sparkLifetime);
    if (CollisionAudioSource && collision_sfx) CollisionAudioSource->PlayOneShot(collision_sfx);
}

void CollisionSpark::VisitRefs(RefRemapper& r) {
    r(CollisionSpark_template);
    r(CollisionAudioSource);
}

}  // namespace ty
