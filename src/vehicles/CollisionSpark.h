#pragma once
// Sparks and a crunch where the car hits something hard enough.
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"

namespace ty {

class CollisionSpark : public Behaviour<CollisionSpark> {
public:
    Ref<GameObject> CollisionSpark_template;
    float Collision_impulse = 7000.0f;  // N·s; softer knocks make no sparks
    float sparkLifetime = 1.5f;         // seconds before a made spark is removed
    AudioClipRef collision_sfx;
    Ref<AudioSource> CollisionAudioSource;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void VisitRefs(RefRemapper& r) override;
};

}  // namespace ty
