#pragma once
// One rainbow cat in flight. The first enemy body part it touches throws that
// enemy away from it and up, and the cat leaves its sparkles on the part for a
// while and is gone. Anything else it touches (the player's own body, the
// ground, props) is passed through and it flies on. Main thread only.
#include "platform/core/Core.h"

namespace ty {

class Collider;
struct Collision;

class NyanCatBullet : public Behaviour<NyanCatBullet> {
public:
    static constexpr float kSpeedFactor = 20.0f;
    // Seconds the sparkles stay on what the cat struck.
    static constexpr float kChildSeconds = 5.0f;

    bool isActivated = false;
    // The effect left on the victim: its first child is shown there. The cat keeps the
    // original for its next flight and leaves a copy.
    Ref<GameObject> childObj;
    // Enemies thrown, for reports and tests.
    int launches = 0;

    // Every flight starts armed (copies come back from the pool).
    void OnEnable() override { isActivated = false; }
    void OnTriggerEnter(Collider& other) override { Touch(other); }
    void OnCollisionEnter(const Collision& c) override;
    void VisitRefs(RefRemapper& r) override { r(childObj); }

    // A contact with `other`; true when it threw an enemy.
    bool Touch(Collider& other);

private:
    void LeaveSparkles(GameObject& on);
};

}  // namespace ty
