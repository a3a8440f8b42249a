#pragma once
// The plunger: at its first contact of any kind it sticks where it struck,
// riding along with what it hit, and an enemy it struck is thrown. It stays
// until its lifetime (counted from firing) runs out. Main thread only.
#include <vector>

#include "platform/core/Core.h"

namespace ty {

struct Collision;
class Collider;

class PlungerBullet : public Behaviour<PlungerBullet> {
public:
    static constexpr float kSpeedFactor = 20.0f;

    bool isActivated = false;
    // Enemies thrown, for reports and tests.
    int launches = 0;

    // Every flight starts armed, in flight and solid (copies come back from the pool).
    void OnEnable() override;
    void OnCollisionEnter(const Collision& c) override;
    void VisitRefs(RefRemapper& r) override;

    bool stuck() const { return isActivated; }

private:
    void SetFlying(bool flying);
    // Found at the first flight: looking them up at every shot and stick allocated a list.
    std::vector<Ref<Collider>> colliders_;
    bool collidersFound_ = false;
};

}  // namespace ty
