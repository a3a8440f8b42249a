#pragma once
// The physics world: one Bullet dynamics world per engine, stepped once per
// fixed step at fixedDeltaTime with no substeps.
//
// Each OnFixedStep: build the engine-side objects of newly enabled components,
// sync kinematic bodies and static colliders from their Transforms (a dynamic
// body whose Transform was moved by code is teleported), step, write dynamic
// bodies' poses back to their Transforms (parents first), then call
// OnCollisionEnter/Stay/Exit and OnTriggerEnter/Stay/Exit on every component
// of the objects involved: the object of the Rigidbody a collider belongs to,
// or the collider's own object when it has none. Collision events need a
// dynamic body on one side; trigger events need a body on one side. An object
// disabled or destroyed while touching gets no exit call, nor does its partner.
//
// Layers: filter group = 1 << layer, mask = the collision-matrix row. A body's
// layer is its own object's. Two bodies both marked small debris never collide.
//
// Sleep: bodies that touch form an island; an island goes to sleep once each of
// its bodies has stayed slow (speed, and spin at its radius of gyration, under
// 0.15 m/s) for 1 s, or for its own sleepDelay when it has one. Taking a body
// or collider out of the world wakes what was resting on it.
//
// Materials combine per new contact point in Bullet's contact-added callback
// (the stronger of the two combine modes wins), so each collider of a compound
// body keeps its own. Joints: CharacterJoint and FixedJoint are Bullet
// constraints (6-DoF, linear axes locked); SpringJoint is a force applied
// before each step. Install the world before the first frame (Get) when
// components may be created from inside another system's hooks.
// Main thread only: the world, its bodies and its queries are not thread-safe.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/physics/PhysicsTypes.h"

namespace ty {

class Engine;
class Joint;

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's world, installed on first use.
    static PhysicsWorld& Get(Engine& engine);

    Vector3 gravity() const { return gravity_; }
    void setGravity(Vector3 g);

    void SetLayerCollision(int a, int b, bool collide);
    void IgnoreLayerCollision(int a, int b, bool ignore = true) {
        SetLayerCollision(a, b, !ignore);
    }
    bool GetIgnoreLayerCollision(int a, int b) const;
    // The layers that `layer` collides with.
    uint32_t CollisionMask(int layer) const;

    // What QueryTriggerInteraction::UseGlobal means.
    bool queriesHitTriggers = true;
    // When set, every query first syncs moved Transforms into the world.
    bool autoSyncTransforms = false;
    int solverIterations() const;
    void setSolverIterations(int n);

    void OnFixedStep(Engine&, float dt) override;
    // One step of `dt` seconds, as OnFixedStep does.
    void Simulate(float dt);
    // Builds pending objects and moves kinematic and static ones to their Transforms.
    void SyncTransforms();

    int bodyCount() const;
    // Dynamic bodies in the world, by whether Bullet has put them to sleep.
    struct BodyCounts {
        int awake = 0, asleep = 0, total = 0;
    };
    BodyCounts CountDynamicBodies() const;
    // Wall-clock time spent in Simulate, in total since the world was made.
    struct StepClock {
        int64_t steps = 0;
        double seconds = 0.0;
    };
    const StepClock& stepClock() const { return stepClock_; }
    int colliderCount() const;
    int jointCount() const;
    Engine& engine() const { return engine_; }

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;

    Engine& engine_;
    Vector3 gravity_{0, -9.81f, 0};
    std::array<uint32_t, 32> matrix_;
    StepClock stepClock_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ty
