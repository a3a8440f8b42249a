#pragma once
// Physics queries against the world as of the last step (pending components are
// built first; set PhysicsWorld::autoSyncTransforms to see moved Transforms).
// Distances in metres; `direction` need not be unit length; an infinite
// maxDistance is capped at 100 km.
#include <limits>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace ty {

class Engine;

namespace Physics {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
using QTI = QueryTriggerInteraction;

// Nearest hit along the ray.
bool Raycast(PhysicsWorld& world, Vector3 origin, Vector3 direction, RaycastHit& hit,
             float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
             QTI qti = QTI::UseGlobal);
bool Raycast(Engine& engine, Vector3 origin, Vector3 direction, RaycastHit& hit,
             float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
             QTI qti = QTI::UseGlobal);
// Every collider along the ray, nearest first, each once.
std::vector<RaycastHit> RaycastAll(PhysicsWorld& world, Vector3 origin, Vector3 direction,
                                   float maxDistance = kInfinity,
                                   LayerMask mask = kDefaultRaycastLayers,
                                   QTI qti = QTI::UseGlobal);
std::vector<RaycastHit> RaycastAll(Engine& engine, Vector3 origin, Vector3 direction,
                                   float maxDistance = kInfinity,
                                   LayerMask mask = kDefaultRaycastLayers,
                                   QTI qti = QTI::UseGlobal);
// Sweeps a sphere; colliders it overlaps at the start are not reported, nor any collider on
// `ignoreHierarchy` or below it (a character's own capsule and body parts).
bool SphereCast(PhysicsWorld& world, Vector3 origin, float radius, Vector3 direction,
                RaycastHit& hit, float maxDistance = kInfinity,
                LayerMask mask = kDefaultRaycastLayers, QTI qti = QTI::UseGlobal,
                const Transform* ignoreHierarchy = nullptr);
bool SphereCast(Engine& engine, Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                QTI qti = QTI::UseGlobal);
bool BoxCast(PhysicsWorld& world, Vector3 center, Vector3 halfExtents, Vector3 direction,
             RaycastHit& hit, Quaternion orientation = Quaternion::identity(),
             float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
             QTI qti = QTI::UseGlobal);
// Colliders touching or inside the volume, each once.
std::vector<Collider*> OverlapSphere(PhysicsWorld& world, Vector3 center, float radius,
                                     LayerMask mask = LayerMask::Everything(),
                                     QTI qti = QTI::UseGlobal);
std::vector<Collider*> OverlapSphere(Engine& engine, Vector3 center, float radius,
                                     LayerMask mask = LayerMask::Everything(),
                                     QTI qti = QTI::UseGlobal);
std::vector<Collider*> OverlapBox(PhysicsWorld& world, Vector3 center, Vector3 halfExtents,
                                  Quaternion orientation = Quaternion::identity(),
                                  LayerMask mask = LayerMask::Everything(),
                                  QTI qti = QTI::UseGlobal);
std::vector<Collider*> OverlapBox(Engine& engine, Vector3 center, Vector3 halfExtents,
                                  Quaternion orientation = Quaternion::identity(),
                                  LayerMask mask = LayerMask::Everything(),
                                  QTI qti = QTI::UseGlobal);

}  // namespace Physics
}  // namespace ty
