#pragma once
// Shots that come back: a weapon keeps the copies of its projectile and hands
// out a parked one before it makes a new one, so steady fire creates no
// objects. Each copy carries its own lifetime and parks itself when it runs
// out (or is destroyed, when its pool has gone). Main thread only.
#include <vector>

#include "platform/core/Core.h"

namespace ty {

class ProjectilePool;

class PooledProjectile : public Behaviour<PooledProjectile> {
public:
    float lifetime = 5.0f;  // seconds of scaled time from leaving the pool
    float age = 0.0f;
    Ref<ProjectilePool> pool;

    void Update() override;
    void VisitRefs(RefRemapper& r) override { r(pool); }
    // Back to the pool now (destroyed when the pool is gone).
    void Release();
};

class ProjectilePool : public Behaviour<ProjectilePool> {
public:
    Ref<GameObject> projectileTemplate;
    // Every copy made, parked or out.
    std::vector<Ref<GameObject>> copies;

    void VisitRefs(RefRemapper& r) override;
    // Parked copies go with the pool; those in flight end with their lifetimes.
    void OnDestroy() override;

    // A copy at the pose, active, its lifetime restarted.
    GameObject* Take(Vector3 position, Quaternion rotation);
    void Return(GameObject& copy);
    int active() const;
};

}  // namespace ty
