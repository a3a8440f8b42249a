#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/QueryReference.h"

namespace ty {

using namespace physics_detail;

namespace {

// Keeps the end point of a ray or sweep finite. A caller passing infinity gets a path of 100000
// units; without the cap, origin + dir * maxDistance would hold infinities or NaN.
constexpr float kMaxQueryDistance = 100000.0f;

bool HitTriggers(const PhysicsWorld& w, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
}

// Shared filter: layer of the Bullet object first, then the exact collider.
struct QueryFilter {
    uint32_t mask;
    bool triggers;
    // Colliders on this transform or below it are passed through.
    const Transform* ignore = nullptr;
    // Off: every object the broad phase finds goes through the narrow phase.
    bool prune = true;
    bool Proxy(const btBroadphaseProxy* proxy) const {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* info = static_cast<const ObjInfo*>(obj->getUserPointer());
        if (!info) return false;
        if (info->kind == Kind::Trigger && !triggers) return false;
        if (!(info->kind == Kind::Body && info->body->mixedLayers) &&
            (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0)
            return false;
        // An object all of whose colliders are ignored could only give hits that Resolve
        // drops, after a narrow phase that costs far more than this walk up the tree.
        return !prune || !ignore || !AllIgnored(*info);
    }
    bool AllIgnored(const ObjInfo& info) const {
        if (info.kind != Kind::Body) {
            const Collider* c = info.col ? info.col->collider : nullptr;
            return c && c->transform().IsChildOf(*ignore);
        }
        for (const ColliderRecord* part : info.body->parts)
            if (!part->collider || !part->collider->transform().IsChildOf(*ignore)) return false;
        return true;
    }
    Collider* Resolve(const btCollisionObject* obj, int part, int index) const {
        auto* info = static_cast<const ObjInfo*>(obj->getUserPointer());
        if (!info) return nullptr;
        Collider* c = nullptr;
        if (info->kind != Kind::Body) {
            c = info->col ? info->col->collider : nullptr;
        } else {
            const BodyRecord& b = *info->body;
            if (b.parts.empty()) return nullptr;
            if (!b.compound || b.parts.size() == 1)
                c = b.parts[0]->collider;
            else if (part == -1 && index >= 0 && static_cast<size_t>(index) < b.parts.size())
                c = b.parts[static_cast<size_t>(index)]->collider;
            else
                c = b.parts[0]->collider;
        }
        if (!c) return nullptr;
        if (c->isTrigger() && !triggers) return nullptr;
        if (ignore && c->transform().IsChildOf(*ignore)) return nullptr;
        int layer = c->gameObject().layer;
        if (layer < 0 || layer >= 32 || !(mask & (1u << layer))) return nullptr;
        return c;
    }
};

// The normal is rescaled to unit length here, so callers may pass it unnormalised. For a collider
// attached to a Rigidbody, hit.transform is the body's Transform, not that of the collider's own
// object.
void FillHit(RaycastHit& hit, Collider* c, Vector3 point, Vector3 normal, float distance) {
    hit.point = point;
    hit.normal = normal.normalized();
    hit.distance = distance;
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &c->transform();
}

// The collider a ray result stands for (null when filtered out) and its world normal.
Collider* ResolveRayHit(const QueryFilter& f, const btCollisionWorld::LocalRayResult& r,
                        bool normalInWorld, btVector3& normal) {
    int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = f.Resolve(r.m_collisionObject, part, index);
    if (c)
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return c;
}

struct RayClosest : btCollisionWorld::RayResultCallback {
    QueryFilter f;
    Collider* hit = nullptr;
    btVector3 normal;
    // Triangles are one-sided to rays, as for rendering.
    explicit RayClosest(QueryFilter filter) : f(filter) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return f.Proxy(proxy); }
    // Storing the fraction shortens the ray, so Bullet afterwards reports only nearer hits and the
    // last one accepted is the closest. A filtered hit returns the old fraction unchanged, which
    // lets the ray pass through to whatever lies behind.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        btVector3 n;
        Collider* c = ResolveRayHit(f, r, normalInWorld, n);
        if (!c) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        normal = n;
        return r.m_hitFraction;
    }
};

// Collects each collider along the ray once. m_closestHitFraction is never lowered, so a near hit
// does not hide those further away.
struct RayAll : btCollisionWorld::RayResultCallback {
    QueryFilter f;
    struct Entry {
        Collider* c;
        float fraction;
        btVector3 normal;
    };
    std::vector<Entry> hits;
    explicit RayAll(QueryFilter filter) : f(filter) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return f.Proxy(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        btVector3 n;
        Collider* c = ResolveRayHit(f, r, normalInWorld, n);
        if (!c) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        // A mesh can report several triangles for one ray. The nearest is kept: hits at 0.6 and
        // then 0.2 on the same collider leave a single entry at 0.2 with that triangle's normal.
        for (Entry& e : hits)
            if (e.c == c) {
                if (r.m_hitFraction < e.fraction) e = {c, r.m_hitFraction, n};
                return m_closestHitFraction;
            }
        hits.push_back({c, r.m_hitFraction, n});
        return m_closestHitFraction;
    }
};

struct SweepClosest : btCollisionWorld::ConvexResultCallback {
    QueryFilter f;
    Collider* hit = nullptr;
    btVector3 point, normal;
    explicit SweepClosest(QueryFilter filter) : f(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return f.Proxy(proxy); }
    // Keeps the nearest accepted hit by lowering m_closestHitFraction, as RayClosest does. A
    // rejected hit leaves it alone, so the sweep can still find objects further on.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = f.Resolve(r.m_hitCollisionObject, part, index);
        // Shapes the sweep starts inside are not hits.
        if (!c || r.m_hitFraction <= 0.0f) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = c;
        // Despite its name, Bullet fills m_hitPointLocal in world space, so only the normal may
        // need rotating.
        point = r.m_hitPointLocal;
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct OverlapAll : btCollisionWorld::ContactResultCallback {
    QueryFilter f;
    const btCollisionObject* self;
    std::vector<Collider*> found;
    OverlapAll(QueryFilter filter, const btCollisionObject* query) : f(filter), self(query) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return f.Proxy(proxy); }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int part0,
                             int index0, const btCollisionObjectWrapper* w1, int part1,
                             int index1) override {
        // Bullet may hand over the probe as either object of the pair, so the side that is not the
        // probe must be found first, and its own part and index used with it.
        bool firstIsSelf = w0->getCollisionObject() == self;
        const btCollisionObject* other =
            firstIsSelf ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c =
            firstIsSelf ? f.Resolve(other, part1, index1) : f.Resolve(other, part0, index0);
        // A pair can yield several contact points, so a collider already listed is skipped.
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

// Must run before a query touches the Bullet world, as both branches may change it. With
// autoSyncTransforms off, Transforms moved by code are not synced for the query's sake.
void Prepare(PhysicsWorld& w) {
    if (w.autoSyncTransforms)
        w.SyncTransforms();
    else
        w.impl().Rebuild();
}

// Validates and normalises a query path; false means there is nothing to cast. The negated
// comparisons also reject NaN. maxDistance is clamped in place because callers later multiply
// Bullet's fraction by it: direction (0, 0, 4) with an infinite distance gives dir (0, 0, 1) and
// 100000.
bool Ray(Vector3 direction, float& maxDistance, Vector3& dir) {
    if (!(direction.sqrMagnitude() > 1e-12f)) return false;
    dir = direction / direction.magnitude();
    if (!(maxDistance > 0.0f)) return false;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    return true;
}

std::vector<Collider*> Overlap(PhysicsWorld& w, btCollisionShape& shape, Vector3 center,
                               Quaternion rot, LayerMask mask, QueryTriggerInteraction qti) {
    Prepare(w);
    // The probe is a temporary that is never added to the world. Both it and the caller's shape
    // only have to live until contactTest returns.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(ToBt(rot.normalized()), ToBt(center)));
    OverlapAll cb({mask.value, HitTriggers(w, qti)}, &probe);
    w.impl().world->contactTest(&probe, cb);
    return cb.found;
}

}  // namespace

namespace Physics {

// On false, hit is left untouched. The point is rebuilt from the distance: a fraction of 0.25 on a
// 40 unit ray gives d = 10 and the point origin + dir * 10.
bool Raycast(PhysicsWorld& w, Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
             LayerMask mask, QTI qti) {
    Vector3 dir;
    if (!Ray(direction, maxDistance, dir)) return false;
    Prepare(w);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    RayClosest cb({mask.value, HitTriggers(w, qti)});
    w.impl().world->rayTest(from, to, cb);
    if (!cb.hit) return false;
    float d = cb.m_closestHitFraction * maxDistance;
    FillHit(hit, cb.hit, origin + dir * d, FromBt(cb.normal), d);
    return true;
}

std::vector<RaycastHit> RaycastAll(PhysicsWorld& w, Vector3 origin, Vector3 direction,
                                   float maxDistance, LayerMask mask, QTI qti) {
    std::vector<RaycastHit> out;
    Vector3 dir;
    if (!Ray(direction, maxDistance, dir)) return out;
    Prepare(w);
    RayAll cb({mask.value, HitTriggers(w, qti)});
    w.impl().world->rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), cb);
    for (auto& e : cb.hits) {
        RaycastHit h;
        float d = e.fraction * maxDistance;
        FillHit(h, e.c, origin + dir * d, FromBt(e.normal), d);
        out.push_back(h);
    }
    // Bullet reports objects in no useful order, so the hits are sorted nearest first.
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

static bool Sweep(PhysicsWorld& w, btConvexShape& shape, Vector3 origin, Quaternion rot,
                  Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask, QTI qti,
                  const Transform* ignore = nullptr, bool prune = true) {
    Vector3 dir;
    if (!Ray(direction, maxDistance, dir)) return false;
    Prepare(w);
    btQuaternion q = ToBt(rot.normalized());
    btTransform from(q, ToBt(origin)), to(q, ToBt(origin + dir * maxDistance));
    SweepClosest cb({mask.value, HitTriggers(w, qti), ignore, prune});
    w.impl().world->convexSweepTest(&shape, from, to, cb, 0.0f);
    if (!cb.hit) return false;
    float d = cb.m_closestHitFraction * maxDistance;
    FillHit(hit, cb.hit, FromBt(cb.point), FromBt(cb.normal), d);
    return true;
}

static bool SphereSweep(PhysicsWorld& w, Vector3 origin, float radius, Vector3 direction,
                        RaycastHit& hit, float maxDistance, LayerMask mask, QTI qti,
                        const Transform* ignoreHierarchy, bool prune) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    return Sweep(w, sphere, origin, Quaternion::identity(), direction, hit, maxDistance, mask, qti,
                 ignoreHierarchy, prune);
}

bool SphereCast(PhysicsWorld& w, Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                float maxDistance, LayerMask mask, QTI qti, const Transform* ignoreHierarchy) {
    return SphereSweep(w, origin, radius, direction, hit, maxDistance, mask, qti, ignoreHierarchy,
                       true);
}

bool BoxCast(PhysicsWorld& w, Vector3 center, Vector3 halfExtents, Vector3 direction,
             RaycastHit& hit, Quaternion orientation, float maxDistance, LayerMask mask, QTI qti) {
    // Negative extents count by their size, and flat ones are raised to 1e-4 so that the box keeps
    // some volume.
    Vector3 h{std::max(std::fabs(halfExtents.x), 1e-4f), std::max(std::fabs(halfExtents.y), 1e-4f),
              std::max(std::fabs(halfExtents.z), 1e-4f)};
    btBoxShape box(ToBt(h));
    // Bullet takes the margin out of the box's half extents, so a fixed 0.04 would swallow a thin
    // box. Scaling by the smallest side avoids that: a half extent of 0.1 gets 0.02, and from 0.2
    // upwards the margin stays at 0.04.
    box.setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
    return Sweep(w, box, center, orientation, direction, hit, maxDistance, mask, qti);
}

std::vector<Collider*> OverlapSphere(PhysicsWorld& w, Vector3 center, float radius, LayerMask mask,
                                     QTI qti) {
    // Unlike SphereCast, an empty volume overlaps nothing here. The negated test also catches a
    // NaN radius.
    if (!(radius > 0.0f)) return {};
    btSphereShape sphere(radius);
    return Overlap(w, sphere, center, Quaternion::identity(), mask, qti);
}

std::vector<Collider*> OverlapBox(PhysicsWorld& w, Vector3 center, Vector3 halfExtents,
                                  Quaternion orientation, LayerMask mask, QTI qti) {
    Vector3 h{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    // A box that is flat on any axis, or has a NaN extent, returns an empty list; BoxCast thickens
    // flat boxes instead.
    if (!(h.x > 0.0f && h.y > 0.0f && h.z > 0.0f)) return {};
    btBoxShape box(ToBt(h));
    box.setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
    return Overlap(w, box, center, orientation, mask, qti);
}

// PhysicsWorld::Get installs the world on first use, so even a query can be what creates it.
bool Raycast(Engine& e, Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
             LayerMask mask, QTI qti) {
    return Raycast(PhysicsWorld::Get(e), origin, direction, hit, maxDistance, mask, qti);
}
std::vector<RaycastHit> RaycastAll(Engine& e, Vector3 origin, Vector3 direction, float maxDistance,
                                   LayerMask mask, QTI qti) {
    return RaycastAll(PhysicsWorld::Get(e), origin, direction, maxDistance, mask, qti);
}
bool SphereCast(Engine& e, Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                float maxDistance, LayerMask mask, QTI qti) {
    return SphereCast(PhysicsWorld::Get(e), origin, radius, direction, hit, maxDistance, mask, qti);
}
std::vector<Collider*> OverlapSphere(Engine& e, Vector3 center, float radius, LayerMask mask,
                                     QTI qti) {
    return OverlapSphere(PhysicsWorld::Get(e), center, radius, mask, qti);
}
std::vector<Collider*> OverlapBox(Engine& e, Vector3 center, Vector3 halfExtents,
                                  Quaternion orientation, LayerMask mask, QTI qti) {
    return OverlapBox(PhysicsWorld::Get(e), center, halfExtents, orientation, mask, qti);
}

}  // namespace Physics

namespace physics_detail {

bool SphereCastUnpruned(PhysicsWorld& w, Vector3 origin, float radius, Vector3 direction,
                        RaycastHit& hit, float maxDistance, LayerMask mask, Physics::QTI qti,
                        const Transform* ignoreHierarchy) {
    return Physics::SphereSweep(w, origin, radius, direction, hit, maxDistance, mask, qti,
                                ignoreHierarchy, false);
}

}  // namespace physics_detail
}  // namespace ty
