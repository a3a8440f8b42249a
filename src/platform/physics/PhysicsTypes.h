#pragma once
// Plain types shared by the physics components and queries: force modes,
// materials, contact reports and query results. Units: metres, seconds,
// kilograms, newtons; angles in degrees unless a name says radians.
#include <cstdint>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"

namespace ty {

class GameObject;
class Transform;
class Collider;
class Rigidbody;

enum class ForceMode {
    Force,           // continuous, N (divided by mass, times the step)
    Acceleration,    // continuous, m/s^2 (mass ignored)
    Impulse,         // instant, N*s (divided by mass)
    VelocityChange,  // instant, m/s (mass ignored)
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// When the two sides of a contact disagree, the mode later in this list wins.
// Combined once per new contact point.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

struct PhysicMaterial {
    // The solver has one friction coefficient per contact; it takes dynamicFriction.
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

struct ContactPoint {
    Vector3 point;
    Vector3 normal;           // from the other object towards this one
    float separation = 0.0f;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// One side's view of a contact: every field but `contacts` describes the OTHER object.
// Valid only during the callback that receives it.
struct Collision {
    GameObject* gameObject = nullptr;  // the rigidbody's object, or the collider's without one
    Transform* transform = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 relativeVelocity;  // other's velocity minus this one's, before the step resolved it
    Vector3 impulse;           // total impulse the step applied to this side
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;  // the rigidbody's transform, or the collider's without one
};

// Every layer but "Ignore Raycast".
inline constexpr LayerMask kDefaultRaycastLayers{~(1u << 2)};

namespace physics_detail {
struct BodyRecord;
struct ColliderRecord;
struct JointRecord;

// A pointer that a copy does not inherit: copies of components get their own engine-side objects.
template <class T>
struct NotCopied {
    T* p = nullptr;
    NotCopied() = default;
    NotCopied(const NotCopied&) {}
    NotCopied& operator=(const NotCopied&) { return *this; }
};
}  // namespace physics_detail

}  // namespace ty
