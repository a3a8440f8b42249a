#pragma once
// A simulated body. Its shape is every enabled collider on its object and on
// children that have no Rigidbody of their own. A dynamic body drives its
// Transform after each step; a kinematic one follows its Transform and
// pushes dynamic bodies. Calls made while the object is inactive are ignored.
// On a kinematic body the velocity setters and every force and torque call are ignored.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace ty {

enum RigidbodyConstraints : uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public Behaviour<Rigidbody> {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& o);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float kg);
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool value);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool value);
    uint32_t constraints() const { return constraints_; }
    void setConstraints(uint32_t freezeFlags);
    // Radians per second; the solver clamps the spin to it after each step.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radPerSec) { maxAngularVelocity_ = radPerSec; }

    // Small debris passes through other small debris and hits everything else: a heap of chips
    // would otherwise cost a contact pair and solver rows for every neighbour, for nothing seen.
    bool isSmallDebris() const { return smallDebris_; }
    void setSmallDebris(bool value);
    // Seconds the body must stay slow before it may sleep; 0: the world's 1 s. Calm
    // chips that need not wait as long as a limb does stop costing steps sooner.
    float sleepDelay() const { return sleepDelay_; }
    void setSleepDelay(float seconds);

    Vector3 velocity() const;
    void setVelocity(Vector3 v);
    // Radians per second, world axes.
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 w);
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // Offset from the Transform's origin in its rotated (unscaled) frame; computed from the
    // colliders (volume-weighted centres) until set. Setting it keeps the body's contacts.
    Vector3 centerOfMass() const;
    void setCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // The simulated pose (the Transform's, as of the last step or sync).
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports body and Transform at once; velocity is kept.
    void setPosition(Vector3 p);
    void setRotation(Quaternion q);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    // World axes; Force/Impulse are torques, Acceleration/VelocityChange ignore the inertia.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    // Falls off linearly to zero at `radius` (radius <= 0: no falloff); `upwardsModifier` lowers
    // the explosion centre so the push lifts.
    void AddExplosionForce(float force, Vector3 explosionPosition, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // Kinematic: moves there during the next step, pushing what is in the way.
    // Dynamic: teleports at the next step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    // Asleep, or slow for long enough to sleep and waiting only for what it touches to be too.
    bool IsResting() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    physics_detail::BodyRecord* Record() const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    uint32_t constraints_ = kFreezeNone;
    float maxAngularVelocity_ = 7.0f;
    bool smallDebris_ = false;
    float sleepDelay_ = 0.0f;
    bool comAuto_ = true;
    Vector3 com_;
    // Held until the body exists.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    physics_detail::NotCopied<physics_detail::BodyRecord> record_;
    physics_detail::NotCopied<physics_detail::BodyRecord> parked_;  // while disabled
};

}  // namespace ty
