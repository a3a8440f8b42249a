#pragma once
// The duck the launchers fire. A plain duck throws an enemy it strikes first;
// an exploding one plants its bomb (`duckChild`) where it first touches
// anything, on that object so the bomb rides along, and is gone. Either way
// the first contact spends it. Its 5 s lifetime is its pool's (PooledProjectile).
// Main thread only.
#include "platform/core/Core.h"

namespace ty {

struct Collision;

class DuckBullet : public Behaviour<DuckBullet> {
public:
    static constexpr float kSpeedFactor = 20.0f;
    static constexpr float kLifetime = 5.0f;

    Ref<GameObject> duckChild;
    bool isExp = false;

    void Awake() override;
    // Every flight starts armed (copies come back from the pool).
    void OnEnable() override { isActivated = false; }
    void OnCollisionEnter(const Collision& c) override;
    void VisitRefs(RefRemapper& r) override { r(duckChild); }

    bool spent() const { return isActivated; }

private:
    void Plant(const Collision& c, GameObject& touched);
    // Back to the pool, or destroyed when it has none.
    void Remove();

    bool isActivated = false;
};

}  // namespace ty
