#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <LinearMath/btConvexHullComputer.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Core.h"
#include "platform/physics/HullShape.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/SolverRows.h"

namespace ty {

using namespace physics_detail;

namespace physics_detail {
btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
}  // namespace physics_detail

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// A body goes to sleep after this long below both sleep thresholds (Bullet's own default is 2 s).
constexpr float kSleepDelay = 1.0f;
// Sleep thresholds: the body's speed, and the speed its spin gives a point one radius of
// gyration out. Resting debris jitters in Bullet's solver at a few centimetres per second and,
// being small, at up to a radian or two per second; a fixed angular threshold would keep the
// small pieces awake for good while letting big ones sleep mid-roll.
constexpr float kSleepSpeed = 0.15f;
constexpr float kSleepSpinSpeed = 0.15f;
constexpr float kMaxSleepSpin = 2.0f;

float SleepSpinThreshold(Vector3 unitInertia) {
    float gyration = std::sqrt(std::max({unitInertia.x, unitInertia.y, unitInertia.z}));
    return std::min(kSleepSpinSpeed / std::max(gyration, 1e-3f), kMaxSleepSpin);
}

// Turns a layer into its filter bit, so layer 3 gives 8. Values outside 0..31 are clamped first,
// since a wider shift is undefined, and the shift is unsigned so that layer 31 can use the top
// bit.
int GroupBit(int layer) {
    return static_cast<int>(1u << static_cast<uint32_t>(std::clamp(layer, 0, 31)));
}

btTransform Pose(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

// The tolerance grows with the distance from the origin, because floats get coarser there. At the
// origin it is 0.01 mm; at x = 100 the scale is 101 and eps about 1.01 mm, so a 1 mm shift does
// not count as a move.
bool Moved(Vector3 a, Vector3 b) {
    float scale = 1.0f + std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)});
    float eps = 1e-5f * scale;
    return (a - b).sqrMagnitude() > eps * eps;
}
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// The absolute value makes q and -q equal, as they are the same rotation. For unit quaternions the
// dot is the cosine of half the angle, so the threshold lies at about 0.16 degrees.
bool Turned(Quaternion a, Quaternion b) { return 1.0f - std::fabs(Quaternion::Dot(a, b)) > 1e-6f; }

// Further than this in one step is a teleport, not motion.
bool IsJump(Vector3 p, Vector3 last, Quaternion q, Quaternion lastQ) {
    // The distance is compared squared, so 4.0 means two metres. Either a long move or a turn
    // beyond 90 degrees is enough.
    return (p - last).sqrMagnitude() > 4.0f || Quaternion::Angle(q, lastQ) > 90.0f;
}

bool IsDynamic(const ObjInfo& i) { return i.kind == Kind::Body && !i.body->kinematic; }
// Neither moved by the solver nor by code this step: a static, or a body asleep.
bool IsQuiet(const ObjInfo& i) {
    return i.kind != Kind::Body || !i.body->body || !i.body->body->isActive();
}
bool HasBody(const ObjInfo& i) {
    return i.kind == Kind::Body || (i.kind == Kind::Trigger && i.body);
}

// Which pairs are worth testing: a dynamic body on one side, or a trigger and a body.
bool WantPair(const ObjInfo& a, const ObjInfo& b) {
    if (a.kind == Kind::Trigger && a.body && (b.kind == Kind::Body || b.kind == Kind::Trigger) &&
        b.body == a.body)
        return false;
    if (b.kind == Kind::Trigger && b.body && a.kind == Kind::Body && a.body == b.body) return false;
    if (a.kind == Kind::Body && b.kind == Kind::Body && a.body->smallDebris && b.body->smallDebris)
        return false;
    if (IsDynamic(a) || IsDynamic(b)) return true;
    if ((a.kind == Kind::Trigger || b.kind == Kind::Trigger) && (HasBody(a) || HasBody(b)))
        return true;
    return false;
}

// The broadphase asks this when it is about to create a pair, so the answer is not revised while
// the pair lives. A change of layer, matrix or body type therefore has to take the object out of
// the world and add it again. Both masks must accept the other side's group.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* a = static_cast<const ObjInfo*>(o0->getUserPointer());
        auto* b = static_cast<const ObjInfo*>(o1->getUserPointer());
        if (!a || !b) return true;
        return WantPair(*a, *b);
    }
};

// Callers pass the stronger of the two modes. With 0.6 and 0.2, Average gives 0.4, Minimum 0.2,
// Multiply 0.12 and Maximum 0.6.
float Combine(float a, float b, PhysicMaterialCombine mode) {
    switch (mode) {
        case PhysicMaterialCombine::Average:
            return 0.5f * (a + b);
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
    }
    return a;
}

// Finds which collider of a body a contact belongs to, since all parts share one Bullet object. A
// body without a compound has just its first part to offer, and one without parts gives null,
// which callers must handle.
Collider* PartCollider(const BodyRecord& b, int partId, int index) {
    if (b.parts.empty()) return nullptr;
    if (!b.compound || b.parts.size() == 1) return b.parts[0]->collider;
    // Bullet reports a compound's child as part -1 with the child's index. That index matches
    // parts because BuildBody adds the children in the order of that list.
    if (partId == -1 && index >= 0 && static_cast<size_t>(index) < b.parts.size())
        return b.parts[static_cast<size_t>(index)]->collider;
    // A triangle inside a compound hides the child index; take the first mesh.
    for (auto* p : b.parts)
        if (p->collider->shapeKind() == ColliderShape::Mesh) return p->collider;
    return b.parts[0]->collider;
}

// Statics and triggers have a Bullet object of their own, so their record names the collider
// directly; only a body needs the lookup by part and index.
Collider* ColliderOfInfo(const ObjInfo& info, int partId, int index) {
    if (info.kind != Kind::Body) return info.col ? info.col->collider : nullptr;
    return PartCollider(*info.body, partId, index);
}

// The materials of both sides decide each new contact point's friction and bounce.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                    const btCollisionObjectWrapper* w1, int part1, int index1) {
    auto* a = static_cast<const ObjInfo*>(w0->getCollisionObject()->getUserPointer());
    auto* b = static_cast<const ObjInfo*>(w1->getCollisionObject()->getUserPointer());
    if (!a || !b) return false;
    Collider* ca = ColliderOfInfo(*a, part0, index0);
    Collider* cb = ColliderOfInfo(*b, part1, index1);
    if (!ca || !cb) return false;
    const PhysicMaterial& ma = ca->material;
    const PhysicMaterial& mb = cb->material;
    // The enum's order ranks the modes, so std::max picks the one that wins. Friction 0.6 with
    // Average against 0.2 with Minimum is combined by Minimum and gives 0.2. Friction is kept from
    // going negative and bounce is held within 0..1.
    cp.m_combinedFriction =
        std::max(0.0f, Combine(ma.dynamicFriction, mb.dynamicFriction,
                               std::max(ma.frictionCombine, mb.frictionCombine)));
    cp.m_combinedRestitution = std::clamp(
        Combine(ma.bounciness, mb.bounciness, std::max(ma.bounceCombine, mb.bounceCombine)), 0.0f,
        1.0f);
    return true;
}

// Builds the joint's frame: x is the twist axis and y is the swing axis with its share along x
// removed, so the two are perpendicular even when the inputs are not. A zero axis falls back to
// right.
Quaternion JointBasis(Vector3 axis, Vector3 swing) {
    Vector3 x = axis.sqrMagnitude() > 1e-12f ? axis.normalized() : Vector3::right();
    Vector3 y = swing - x * Vector3::Dot(swing, x);
    // A swing axis parallel to x leaves nothing after the projection, so a helper vector is
    // crossed with x instead. For x = (0,1,0) up would be parallel too, so right is used and y
    // becomes (0,0,-1).
    if (y.sqrMagnitude() < 1e-10f) {
        y = Vector3::Cross(x, std::fabs(x.y) < 0.9f ? Vector3::up() : Vector3::right());
    }
    y = y.normalized();
    Vector3 z = Vector3::Cross(x, y);
    // The constructor takes its values row by row, so the three axes end up as the columns, which
    // makes the matrix map joint space to the outer space.
    btMatrix3x3 m(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btQuaternion q;
    m.getRotation(q);
    return FromBt(q);
}

// Islands are bodies that touch, not bodies whose boxes overlap: Bullet's own grouping joins a
// whole field of debris lying side by side into one island, which sleeps only once every piece
// in it has been still at the same time, so one restless piece keeps hundreds awake.
class TouchIslandsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // The last step's swept-contact manifolds stay in the dispatcher until the next step
    // and may name bodies removed since: only their pointers may be compared.
    bool IsPredictive(const btPersistentManifold* m) const {
        for (int i = 0; i < m_predictiveManifolds.size(); ++i)
            if (m_predictiveManifolds[i] == m) return true;
        return false;
    }

protected:
    void calculateSimulationIslands() override {
        btSimulationIslandManager& islands = *getSimulationIslandManager();
        btCollisionObjectArray& objects = getCollisionObjectArray();
        int index = 0;
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject* o = objects[i];
            if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(btScalar(1));
        }
        islands.initUnionFind(index);
        btUnionFind& uf = islands.getUnionFind();
        auto unite = [&uf](const btPersistentManifold* m) {
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (m->getNumContacts() > 0 && a->mergesSimulationIslands() &&
                b->mergesSimulationIslands())
                uf.unite(a->getIslandTag(), b->getIslandTag());
        };
        btDispatcher* d = getDispatcher();
        for (int i = 0; i < d->getNumManifolds(); ++i) unite(d->getManifoldByIndexInternal(i));
        for (int i = 0; i < m_predictiveManifolds.size(); ++i) unite(m_predictiveManifolds[i]);
        for (int i = 0; i < m_constraints.size(); ++i) {
            const btTypedConstraint* c = m_constraints[i];
            const btRigidBody& a = c->getRigidBodyA();
            const btRigidBody& b = c->getRigidBodyB();
            if (c->isEnabled() && !a.isStaticOrKinematicObject() && !b.isStaticOrKinematicObject())
                uf.unite(a.getIslandTag(), b.getIslandTag());
        }
        islands.storeIslandActivationState(getCollisionWorld());
    }
};

}  // namespace

// ---------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
    // All bits set: every layer starts out colliding with every other, itself included.
    matrix_.fill(0xFFFFFFFFu);
    impl_ = std::make_unique<Impl>(*this);
}

// Defined here because destroying the unique_ptr needs the complete Impl type.
PhysicsWorld::~PhysicsWorld() = default;

// Creates the world on first use and registers it as an engine system, so callers need no set-up
// step.
PhysicsWorld& PhysicsWorld::Get(Engine& engine) {
    if (auto* w = engine.GetSystem<PhysicsWorld>()) return *w;
    return *engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
}

// Bullet's own setGravity passes over sleeping bodies and those flagged to ignore world gravity.
// Going through ApplyGravity for each built body updates the sleepers and keeps the opted-out ones
// at zero. Bodies not built yet pick the value up in ApplyBodyType.
void PhysicsWorld::setGravity(Vector3 g) {
    gravity_ = g;
    impl_->world->setGravity(ToBt(g));
    for (auto& b : impl_->bodies)
        if (b->body) impl_->ApplyGravity(*b);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    TY_ASSERT(a >= 0 && a < 32 && b >= 0 && b < 32,
              "layers are 0..31; use engine.layers().NameToLayer");
    if (collide) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
    impl_->refilterAll = true;
    impl_->structureDirty = true;
}

// Layers out of range report false, which also keeps the shift and the array index valid. Reading
// one row is enough because the matrix is symmetric.
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (matrix_[a] & (1u << b)) == 0;
}

uint32_t PhysicsWorld::CollisionMask(int layer) const {
    return matrix_[static_cast<size_t>(std::clamp(layer, 0, 31))];
}

int PhysicsWorld::solverIterations() const { return impl_->world->getSolverInfo().m_numIterations; }
void PhysicsWorld::setSolverIterations(int n) {
    impl_->world->getSolverInfo().m_numIterations = std::max(1, n);
}

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

PhysicsWorld::BodyCounts PhysicsWorld::CountDynamicBodies() const {
    BodyCounts c;
    for (auto& b : impl_->bodies) {
        if (!b->body || !b->inWorld || b->kinematic) continue;
        ++c.total;
        if (b->body->isActive())
            ++c.awake;
        else
            ++c.asleep;
    }
    return c;
}

int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::jointCount() const {
    int n = 0;
    for (auto& j : impl_->joints) n += j->built ? 1 : 0;
    return n;
}

void PhysicsWorld::OnFixedStep(Engine&, float dt) { Simulate(dt); }

void PhysicsWorld::Simulate(float dt) {
    if (dt <= 0.0f) return;
    ScopedTiming timing(engine_.frameStats().physicsStep);
    const auto start = std::chrono::steady_clock::now();
    impl_->SyncPoses(true);
    impl_->Step(dt);
    impl_->ProjectJoints();
    impl_->WriteBack();
    impl_->CollectEvents();
    ++stepClock_.steps;
    stepClock_.seconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The contact hooks are the game's time, not the simulation's.
    impl_->DispatchEvents();
}

// Pushes scene changes into Bullet without advancing time. Pending position and rotation requests
// on bodies are used up here too, not only in Simulate.
void PhysicsWorld::SyncTransforms() { impl_->SyncPoses(true); }

// ---------------------------------------------------------------- impl

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    config = new btDefaultCollisionConfiguration();
    dispatcher = new btCollisionDispatcher(config);
    broadphase = new btDbvtBroadphase();
    solver = new RowSolver();
    world = new TouchIslandsWorld(dispatcher, broadphase, solver, config);
    world->setGravity(ToBt(o.gravity_));
    filter = new PairFilter();
    world->getPairCache()->setOverlapFilterCallback(filter);
    // Statics and triggers are moved by hand and refresh their own boxes.
    world->setForceUpdateAllAabbs(false);
    // Ragdoll chains need more than the default ten passes to hold together.
    world->getSolverInfo().m_numIterations = 15;
    gContactAddedCallback = &OnContactAdded;
    // Process-wide in Bullet; every world of ours wants the same.
    gDeactivationTime = kSleepDelay;
}

PhysicsWorld::Impl::~Impl() {
    for (auto& j : joints) {
        DestroyConstraint(*j);
        j->joint->record_.p = nullptr;
    }
    joints.clear();
    for (auto& c : colliders) {
        DestroyOwnObject(*c);
        FreeShape(*c);
        c->collider->record_.p = nullptr;
    }
    for (auto& c : parkedColliders) {
        FreeShape(*c);
        c->collider->parked_.p = nullptr;
    }
    for (auto& b : bodies) {
        if (b->body && b->inWorld) world->removeRigidBody(b->body);
        FreeBodyObjects(*b);
        b->rb->record_.p = nullptr;
    }
    for (auto& b : parkedBodies) {
        FreeBodyObjects(*b);
        b->rb->parked_.p = nullptr;
    }
    colliders.clear();
    bodies.clear();
    parkedColliders.clear();
    parkedBodies.clear();
    delete world;
    delete solver;
    delete broadphase;
    delete dispatcher;
    delete config;
    delete static_cast<PairFilter*>(filter);
}

BodyRecord* PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
    auto rec = std::make_unique<BodyRecord>();
    rec->impl = this;
    rec->rb = &rb;
    rec->go = &rb.gameObject();
    rec->info.kind = Kind::Body;
    rec->info.body = rec.get();
    rec->info.id = nextId++;
    rec->index = bodies.size();
    rec->layer = rec->go->layer;
    rec->smallDebris = rb.isSmallDebris();
    liveIds.insert(rec->info.id);
    ClaimObjectSlot(*rec);
    BodyRecord* raw = rec.get();
    bodies.push_back(std::move(rec));
    structureDirty = true;
    return raw;
}

void PhysicsWorld::Impl::ClaimObjectSlot(BodyRecord& rec) {
    BodyRecord*& slot = bodyByObject[rec.go];
    if (slot)
        Log::Warning("Two Rigidbodies on '" + rec.go->name + "'; only the last one simulates");
    slot = &rec;
}

std::unique_ptr<BodyRecord> PhysicsWorld::Impl::UnlinkBody(BodyRecord& rec) {
    jointScratch.assign(rec.joints.begin(), rec.joints.end());
    for (JointRecord* j : jointScratch) DestroyConstraint(*j);
    for (ColliderRecord* p : rec.parts) {
        p->owner = nullptr;
        p->childIndex = -1;
    }
    rec.parts.clear();
    for (auto& c : colliders)
        if (c->owner == &rec) {
            DestroyOwnObject(*c);
            c->owner = nullptr;
        }
    if (rec.body && rec.inWorld) RemoveFromWorld(rec.body, true);
    rec.inWorld = false;
    auto it = bodyByObject.find(rec.go);
    if (it != bodyByObject.end() && it->second == &rec) rec.objectNode = bodyByObject.extract(it);
    rec.idNode = liveIds.extract(rec.info.id);
    size_t i = rec.index;
    std::swap(bodies[i], bodies.back());
    bodies[i]->index = i;
    std::unique_ptr<BodyRecord> owned = std::move(bodies.back());
    bodies.pop_back();
    structureDirty = true;
    return owned;
}

void PhysicsWorld::Impl::FreeBodyObjects(BodyRecord& rec) {
    delete rec.body;
    delete rec.compound;
    delete rec.offsetHull;
    delete rec.emptyShape;
    rec.body = nullptr;
    rec.compound = nullptr;
    rec.offsetHull = nullptr;
    rec.emptyShape = nullptr;
}

void PhysicsWorld::Impl::RemoveBody(BodyRecord* rec) {
    if (!rec) return;
    FreeBodyObjects(*UnlinkBody(*rec));
}

// info.kind is left for CreateOwnObject. A collider that becomes part of a body does not use this
// info as a user pointer, but its id still identifies it in trigger pairs.
ColliderRecord* PhysicsWorld::Impl::AddCollider(Collider& c) {
    auto rec = std::make_unique<ColliderRecord>();
    rec->impl = this;
    rec->collider = &c;
    rec->info.id = nextId++;
    rec->info.col = rec.get();
    rec->index = colliders.size();
    liveIds.insert(rec->info.id);
    ColliderRecord* raw = rec.get();
    colliders.push_back(std::move(rec));
    structureDirty = true;
    return raw;
}

std::unique_ptr<ColliderRecord> PhysicsWorld::Impl::UnlinkCollider(ColliderRecord& rec) {
    if (rec.owner && rec.childIndex >= 0) DetachPart(rec);
    DestroyOwnObject(rec);
    rec.idNode = liveIds.extract(rec.info.id);
    size_t i = rec.index;
    std::swap(colliders[i], colliders.back());
    colliders[i]->index = i;
    std::unique_ptr<ColliderRecord> owned = std::move(colliders.back());
    colliders.pop_back();
    structureDirty = true;
    return owned;
}

void PhysicsWorld::Impl::RemoveCollider(ColliderRecord* rec) {
    if (!rec) return;
    FreeShape(*UnlinkCollider(*rec));
}

// The constraint is made by Rebuild, after both bodies exist. Until then the record is unbuilt,
// and SyncPoses asks for another try on each pass.
JointRecord* PhysicsWorld::Impl::AddJoint(Joint& j) {
    auto rec = std::make_unique<JointRecord>();
    rec->impl = this;
    rec->joint = &j;
    rec->index = joints.size();
    JointRecord* raw = rec.get();
    joints.push_back(std::move(rec));
    structureDirty = true;
    return raw;
}

void PhysicsWorld::Impl::RemoveJoint(JointRecord* rec) {
    if (!rec) return;
    DestroyConstraint(*rec);
    size_t i = rec->index;
    std::swap(joints[i], joints.back());
    joints[i]->index = i;
    joints.pop_back();
}

// The mask is read from the matrix at this moment and copied into Bullet. Rigid bodies need their
// own call so that Bullet also lists them for simulation.
void PhysicsWorld::Impl::AddToWorld(btCollisionObject* obj, int layer, bool isBody) {
    int group = GroupBit(layer);
    int mask = static_cast<int>(owner.CollisionMask(layer));
    if (isBody)
        world->addRigidBody(btRigidBody::upcast(obj), group, mask);
    else
        world->addCollisionObject(obj, group, mask);
}

void PhysicsWorld::Impl::WakeTouching(const btCollisionObject* obj) {
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == obj   ? m->getBody1()
                                         : m->getBody1() == obj ? m->getBody0()
                                                                : nullptr;
        if (!other || m->getNumContacts() == 0 ||
            static_cast<TouchIslandsWorld*>(world)->IsPredictive(m))
            continue;
        if (!other->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

void PhysicsWorld::Impl::RemoveFromWorld(btCollisionObject* obj, bool isBody) {
    // A body asleep on this one would hang in the air once it is gone.
    WakeTouching(obj);
    if (isBody)
        world->removeRigidBody(btRigidBody::upcast(obj));
    else
        world->removeCollisionObject(obj);
}

void PhysicsWorld::Impl::Refilter(btCollisionObject* obj, int layer) {
    if (!obj->getBroadphaseHandle()) return;
    // Re-adding drops the old pairs and lets the broadphase find the new ones at once.
    bool isBody = btRigidBody::upcast(obj) != nullptr;
    int state = obj->getActivationState();
    RemoveFromWorld(obj, isBody);
    AddToWorld(obj, layer, isBody);
    obj->forceActivationState(state);
    // A static stays asleep: an awake one is tested every step against every sleeping body
    // resting on it.
    if (!obj->isStaticObject()) obj->activate(true);
}

// Walks from the collider's own object up through its parents, so the nearest Rigidbody wins. Null
// means that the collider stands alone as a static or a free trigger.
BodyRecord* PhysicsWorld::Impl::FindOwner(const Collider& c) const {
    for (const GameObject* g = &c.gameObject(); g; g = g->parentObject()) {
        auto it = bodyByObject.find(g);
        if (it != bodyByObject.end()) return it->second;
    }
    return nullptr;
}

// ---------------------------------------------------------------- shapes

namespace {

// Bullet finds a contact within the shapes' margins by its cheap closest-point search and
// needs its far costlier penetration search (EPA) for any deeper; pieces resting on each
// other or on the ground sink a centimetre or so. The hull is pulled in by its margin,
// which puts its surface back where the mesh has it, edges rounded by the margin.
constexpr float kHullMargin = 0.02f;
// Keeps the margin of a thin piece below this share of its inner radius.
constexpr float kHullMarginShare = 0.25f;
constexpr float kMinHullMargin = 0.004f;

HullShape* BuildHull(const std::vector<Vector3>& vertices, Vector3 scale) {
    std::vector<Vector3> pts(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) pts[i] = Vector3::Scale(vertices[i], scale);
    btConvexHullComputer computer;
    float shrunk =
        pts.empty() ? -1.0f
                    : computer.compute(&pts[0].x, static_cast<int>(sizeof(Vector3)),
                                       static_cast<int>(pts.size()), kHullMargin, kHullMarginShare);
    HullShape* hull;
    if (shrunk >= kMinHullMargin && computer.vertices.size() >= 4) {
        hull =
            new HullShape(&computer.vertices[0].x(), computer.vertices.size(), sizeof(btVector3));
        hull->setMargin(shrunk);
        hull->recalcLocalAabb();
    } else {
        // Too thin to pull in: the margin goes round the mesh instead.
        auto* own = new HullShape(reinterpret_cast<const btScalar*>(pts.data()),
                                  static_cast<int>(pts.size()), sizeof(Vector3));
        own->optimizeConvexHull();
        own->Refresh();
        hull = own;
        hull->setMargin(kMinHullMargin);
        hull->recalcLocalAabb();
    }
    return hull;
}

// A copy of `hull` placed by `pose`.
HullShape* OffsetHull(const HullShape& hull, const btTransform& pose) {
    std::vector<btVector3> pts(static_cast<size_t>(hull.getNumPoints()));
    for (int i = 0; i < hull.getNumPoints(); ++i)
        pts[static_cast<size_t>(i)] = pose * hull.getScaledPoint(i);
    auto* placed = new HullShape(&pts[0].x(), hull.getNumPoints(), sizeof(btVector3));
    placed->setMargin(hull.getMargin());
    placed->recalcLocalAabb();
    return placed;
}

void ShiftHull(HullShape& hull, const btVector3& by) {
    btVector3* pts = hull.getUnscaledPoints();
    for (int i = 0; i < hull.getNumPoints(); ++i) pts[i] += by;
    hull.Refresh();
    hull.recalcLocalAabb();
}

// The inertia Bullet gives a compound: its bounding box's, for a mass of 1.
Vector3 BoundingBoxInertia(const btCollisionShape& shape) {
    btVector3 mn, mx;
    shape.getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 l = mx - mn;
    return Vector3(l.y() * l.y() + l.z() * l.z(), l.x() * l.x() + l.z() * l.z(),
                   l.x() * l.x() + l.y() * l.y()) *
           (1.0f / 12.0f);
}

}  // namespace

void PhysicsWorld::Impl::FreeShape(ColliderRecord& rec) {
    if (rec.shape && rec.ownsShape) delete rec.shape;
    for (btCollisionShape* child : rec.childShapes) delete child;
    rec.childShapes.clear();
    rec.shape = nullptr;
    rec.ownsShape = true;
    rec.baked.reset();
}

void PhysicsWorld::Impl::BuildShape(ColliderRecord& rec) {
    FreeShape(rec);
    Collider& c = *rec.collider;
    Vector3 ls = c.transform().lossyScale();
    rec.appliedScale = ls;
    rec.shapeDirty = false;
    Vector3 s{std::fabs(ls.x), std::fabs(ls.y), std::fabs(ls.z)};
    constexpr float kMin = 1e-3f;
    constexpr float kPi = 3.14159265358979f;
    // The margin lives inside a box; keep it small against thin boxes.
    auto makeBox = [&](Vector3 size) {
        Vector3 half = Vector3::Scale(size, s) * 0.5f;
        half = {std::max(std::fabs(half.x), kMin), std::max(std::fabs(half.y), kMin),
                std::max(std::fabs(half.z), kMin)};
        auto* shape = new btBoxShape(ToBt(half));
        shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        rec.volume += 8.0f * half.x * half.y * half.z;
        return shape;
    };
    rec.volume = 0.0f;
    switch (c.shapeKind()) {
        case ColliderShape::Box: {
            auto& b = static_cast<BoxCollider&>(c);
            rec.shape = makeBox(b.size());
            rec.centerOffset = b.center();
            break;
        }
        case ColliderShape::Boxes: {
            auto& bl = static_cast<BoxListCollider&>(c);
            rec.centerOffset = Vector3::zero();
            if (!bl.boxes() || bl.boxes()->empty()) return;
            const auto& boxes = *bl.boxes();
            auto* compound = new btCompoundShape(true, static_cast<int>(boxes.size()));
            rec.childShapes.reserve(boxes.size());
            for (const LocalBox& box : boxes) {
                btBoxShape* child = makeBox(box.size);
                rec.childShapes.push_back(child);
                btTransform pose = btTransform::getIdentity();
                pose.setOrigin(ToBt(Vector3::Scale(box.center, s)));
                compound->addChildShape(pose, child);
            }
            rec.shape = compound;
            break;
        }
        case ColliderShape::Sphere: {
            auto& sp = static_cast<SphereCollider&>(c);
            float r = std::max(std::fabs(sp.radius()) * std::max({s.x, s.y, s.z}), kMin);
            rec.shape = new btSphereShape(r);
            rec.volume = 4.0f / 3.0f * kPi * r * r * r;
            rec.centerOffset = sp.center();
            break;
        }
        case ColliderShape::Capsule: {
            auto& cap = static_cast<CapsuleCollider&>(c);
            int dir = std::clamp(cap.direction(), 0, 2);
            float axisScale = dir == 0 ? s.x : dir == 1 ? s.y : s.z;
            float radial = dir == 0   ? std::max(s.y, s.z)
                           : dir == 1 ? std::max(s.x, s.z)
                                      : std::max(s.x, s.y);
            float r = std::max(std::fabs(cap.radius()) * radial, kMin);
            float h = std::max(std::fabs(cap.height()) * axisScale, 2.0f * r);
            float cyl = h - 2.0f * r;
            if (dir == 0)
                rec.shape = new btCapsuleShapeX(r, cyl);
            else if (dir == 1)
                rec.shape = new btCapsuleShape(r, cyl);
            else
                rec.shape = new btCapsuleShapeZ(r, cyl);
            rec.volume = kPi * r * r * cyl + 4.0f / 3.0f * kPi * r * r * r;
            rec.centerOffset = cap.center();
            break;
        }
        case ColliderShape::Mesh: {
            auto& m = static_cast<MeshCollider&>(c);
            std::shared_ptr<BakedMesh> baked = m.bakedMesh();
            if (!baked && m.sharedMesh()) baked = MeshCollider::Bake(*m.sharedMesh());
            rec.centerOffset = Vector3::zero();
            if (!baked) {
                rec.volume = 0.0f;
                return;
            }
            rec.baked = baked;
            Vector3 size = Vector3::Scale(baked->bounds().size, s);
            rec.volume = std::max(size.x * size.y * size.z, 1e-9f);
            bool dynamicOwner = rec.owner && !rec.owner->rb->isKinematic() && !c.isTrigger();
            if (!m.convex() && dynamicOwner)
                Log::Warning("MeshCollider on '" + c.gameObject().name +
                             "' is not convex but its Rigidbody is dynamic; using its convex hull");
            if (m.convex() || dynamicOwner) {
                rec.shape = BuildHull(baked->data()->vertices, s);
            } else if (s.x == 1.0f && s.y == 1.0f && s.z == 1.0f) {
                rec.shape = baked->data()->shape;
                rec.ownsShape = false;
            } else {
                rec.shape = new btScaledBvhTriangleMeshShape(baked->data()->shape, ToBt(s));
            }
            break;
        }
    }
}

// Takes the collider out of the body's list and flags the body. rec.owner stays as it was, and the
// child indices of the remaining parts are assigned anew by BuildBody.
void PhysicsWorld::Impl::DetachPart(ColliderRecord& rec) {
    BodyRecord* o = rec.owner;
    if (!o) return;
    auto it = std::find(o->parts.begin(), o->parts.end(), &rec);
    if (it != o->parts.end()) o->parts.erase(it);
    rec.childIndex = -1;
    o->dirty = true;
    structureDirty = true;
}

void PhysicsWorld::Impl::DestroyOwnObject(ColliderRecord& rec) {
    // Parts of a body have no object of their own, so this does nothing for them. The shape is
    // kept and can be used for the next object.
    if (!rec.object) return;
    bool isBody = btRigidBody::upcast(rec.object) != nullptr;
    RemoveFromWorld(rec.object, isBody);
    delete rec.object;
    rec.object = nullptr;
    rec.moving = false;
}

// Gives a collider that is not a body part its own Bullet object. A static is made as a rigid body
// with zero mass rather than a plain collision object, so that SyncPoses can later turn it
// kinematic and let it push things.
void PhysicsWorld::Impl::CreateOwnObject(ColliderRecord& rec) {
    if (!rec.shape) return;
    Collider& c = *rec.collider;
    Transform& t = c.transform();
    Vector3 p = t.TransformPoint(rec.centerOffset);
    Quaternion q = t.rotation();
    btCollisionObject* obj;
    bool isBody = !rec.isTrigger;
    if (rec.isTrigger) {
        obj = new btCollisionObject();
        obj->setCollisionShape(rec.shape);
        obj->setCollisionFlags(obj->getCollisionFlags() |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
        rec.info.kind = Kind::Trigger;
        // With the owner recorded here, WantPair can reject the trigger's own body and MakeSide
        // can send its events to the body's object.
        rec.info.body = rec.owner;
    } else {
        btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, rec.shape);
        obj = new btRigidBody(ci);
        rec.info.kind = Kind::Static;
        rec.info.body = nullptr;
    }
    // Bullet calls OnContactAdded only if at least one side carries this flag.
    obj->setCollisionFlags(obj->getCollisionFlags() |
                           btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    obj->setWorldTransform(Pose(p, q));
    obj->setInterpolationWorldTransform(Pose(p, q));
    obj->setFriction(c.material.dynamicFriction);
    obj->setRestitution(c.material.bounciness);
    obj->setUserPointer(&rec.info);
    rec.object = obj;
    rec.layer = c.gameObject().layer;
    rec.lastPos = p;
    rec.lastRot = q;
    rec.moving = false;
    AddToWorld(obj, rec.layer, isBody);
    // A static is moved only by us and needs no island; a trigger riding on a body must stay
    // awake, since two sleeping objects are never tested against each other.
    obj->forceActivationState(rec.isTrigger && rec.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world->updateSingleAabb(obj);
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::Impl::ApplyGravity(BodyRecord& rec) {
    btRigidBody* b = rec.body;
    // The flag stops Bullet from handing the body world gravity again on its own, and the zero
    // removes what it already had.
    if (rec.kinematic || !rec.rb->useGravity()) {
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    } else {
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(ToBt(owner.gravity_));
    }
}

void PhysicsWorld::Impl::ApplyConstraints(BodyRecord& rec) {
    // A factor of 0 cancels forces and impulses along that axis, so freezing position X and Z
    // gives (0, 1, 0) and leaves only vertical movement.
    uint32_t f = rec.rb->constraints();
    rec.body->setLinearFactor(btVector3((f & kFreezePositionX) ? 0.0f : 1.0f,
                                        (f & kFreezePositionY) ? 0.0f : 1.0f,
                                        (f & kFreezePositionZ) ? 0.0f : 1.0f));
    rec.body->setAngularFactor(btVector3((f & kFreezeRotationX) ? 0.0f : 1.0f,
                                         (f & kFreezeRotationY) ? 0.0f : 1.0f,
                                         (f & kFreezeRotationZ) ? 0.0f : 1.0f));
}

void PhysicsWorld::Impl::ApplyBodyType(BodyRecord& rec, bool fresh) {
    btRigidBody* b = rec.body;
    if (!b) return;
    bool kin = rec.rb->isKinematic();
    bool changed = fresh || kin != rec.kinematic;
    if (rec.inWorld) RemoveFromWorld(b, true);
    rec.inWorld = false;
    int flags = b->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    float mass = std::max(rec.rb->mass(), 1e-6f);
    if (kin) {
        b->setMassProps(0.0f, btVector3(0, 0, 0));
        b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        b->setCollisionFlags(flags);
        b->setMassProps(mass, ToBt(rec.unitInertia * mass));
        b->updateInertiaTensor();
    }
    if (changed && !fresh) {
        // A body let go from the animation starts from rest, not from its last teleport.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
    }
    rec.kinematic = kin;
    ApplyGravity(rec);
    ApplyConstraints(rec);
    b->setSleepingThresholds(kSleepSpeed, SleepSpinThreshold(rec.unitInertia));
    b->clearForces();
    // Re-added anyway: on the object's layer as it stands, so a layer changed with the type
    // costs no second trip out of the world at the next step.
    if (rec.go) rec.layer = rec.go->layer;
    AddToWorld(b, rec.layer, true);
    rec.inWorld = true;
    if (kin) {
        b->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b->forceActivationState(ACTIVE_TAG);
        b->setDeactivationTime(0.0f);
    }
    // Pairs were filtered by the old type; the broadphase finds them again next step.
    if (changed) {
        for (ColliderRecord* p : rec.parts)
            if (p->collider->shapeKind() == ColliderShape::Mesh &&
                !static_cast<MeshCollider*>(p->collider)->convex() && !fresh) {
                p->shapeDirty = true;
                structureDirty = true;
            }
    }
}

void PhysicsWorld::Impl::BuildBody(BodyRecord& rec) {
    Rigidbody& rb = *rec.rb;
    Transform& t = rec.go->transform();
    Vector3 bp = t.position();
    Quaternion br = t.rotation();
    Quaternion inv = Quaternion::Inverse(br);
    float totalVolume = 0.0f;
    Vector3 weighted;
    bool mixed = false;
    for (ColliderRecord* p : rec.parts) {
        Transform& ct = p->collider->transform();
        p->relPos = inv * (ct.TransformPoint(p->centerOffset) - bp);
        p->relRot = (inv * ct.rotation()).normalized();
        float v = std::max(p->volume, 1e-9f);
        weighted += p->relPos * v;
        totalVolume += v;
        if (p->collider->gameObject().layer != rec.go->layer) mixed = true;
    }
    rec.mixedLayers = mixed;
    Vector3 com =
        rb.comAuto_ ? (totalVolume > 0.0f ? weighted / totalVolume : Vector3::zero()) : rb.com_;
    rec.com = com;

    btCollisionShape* shape;
    delete rec.compound;
    rec.compound = nullptr;
    // Still the body's shape until it has its new one.
    HullShape* oldHull = rec.offsetHull;
    rec.offsetHull = nullptr;
    if (rec.parts.empty()) {
        if (!rec.emptyShape) rec.emptyShape = new btEmptyShape();
        shape = rec.emptyShape;
        rec.unitInertia = Vector3(0.1f, 0.1f, 0.1f);
    } else if (rec.parts.size() == 1 && (rec.parts[0]->relPos - com).sqrMagnitude() < 1e-12f &&
               !Turned(rec.parts[0]->relRot, Quaternion::identity())) {
        shape = rec.parts[0]->shape;
        rec.parts[0]->childIndex = 0;
        btVector3 in;
        shape->calculateLocalInertia(1.0f, in);
        rec.unitInertia = FromBt(in);
    } else if (rec.parts.size() == 1 && dynamic_cast<HullShape*>(rec.parts[0]->shape)) {
        // A lone hull off the centre of mass (a voxel piece's mesh has its corner at the
        // origin) is moved into place itself: a compound of one costs every pair it is in a
        // level of dispatch. It balances as that compound would.
        ColliderRecord* p = rec.parts[0];
        rec.offsetHull =
            OffsetHull(*static_cast<HullShape*>(p->shape), Pose(p->relPos - com, p->relRot));
        p->childIndex = 0;
        rec.unitInertia = BoundingBoxInertia(*rec.offsetHull);
        shape = rec.offsetHull;
    } else {
        rec.compound = new btCompoundShape(rec.parts.size() > 8);
        for (size_t i = 0; i < rec.parts.size(); ++i) {
            ColliderRecord* p = rec.parts[i];
            rec.compound->addChildShape(Pose(p->relPos - com, p->relRot), p->shape);
            p->childIndex = static_cast<int>(i);
        }
        btVector3 in;
        rec.compound->calculateLocalInertia(1.0f, in);
        rec.unitInertia = FromBt(in);
        shape = rec.compound;
    }
    rec.unitInertia = Vector3::Max(rec.unitInertia, Vector3(1e-6f, 1e-6f, 1e-6f));

    bool fresh = rec.body == nullptr || rec.revive;
    if (fresh) {
        btRigidBody::btRigidBodyConstructionInfo ci(std::max(rb.mass(), 1e-6f), nullptr, shape,
                                                    ToBt(rec.unitInertia * rb.mass()));
        if (rec.body) {
            // Back from the park: a new body in the old one's memory.
            rec.body->~btRigidBody();
            new (rec.body) btRigidBody(ci);
        } else {
            rec.body = new btRigidBody(ci);
        }
        rec.revive = false;
        rec.body->setUserPointer(&rec.info);
        rec.body->setCollisionFlags(rec.body->getCollisionFlags() |
                                    btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    } else {
        if (rec.inWorld) RemoveFromWorld(rec.body, true);
        rec.inWorld = false;
        rec.body->setCollisionShape(shape);
    }
    delete oldHull;
    btTransform pose = Pose(bp + br * com, br);
    rec.body->setCenterOfMassTransform(pose);
    rec.body->setInterpolationWorldTransform(pose);
    rec.body->setFriction(rec.parts.empty() ? 0.6f
                                            : rec.parts[0]->collider->material.dynamicFriction);
    rec.body->setRestitution(rec.parts.empty() ? 0.0f
                                               : rec.parts[0]->collider->material.bounciness);
    rec.layer = rec.go->layer;
    ApplyBodyType(rec, fresh);
    if (fresh && !rec.kinematic) {
        rec.body->setLinearVelocity(ToBt(rb.velocity_));
        rec.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    // Fast limbs sweep a small sphere so they cannot tunnel through the ground.
    btVector3 mn, mx;
    shape->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 ext = (mx - mn) * 0.5f;
    float minHalf = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}));
    rec.body->setCcdMotionThreshold(minHalf);
    rec.body->setCcdSweptSphereRadius(minHalf * 0.5f);
    rec.lastPos = bp;
    rec.lastRot = br;
    rec.dampDt = -1.0f;
    rec.generation++;
    rec.dirty = false;
}

void PhysicsWorld::Impl::MoveCentreOfMass(BodyRecord& rec, Vector3 com) {
    if (!rec.body || rec.dirty || (!rec.compound && !rec.offsetHull && !rec.parts.empty())) {
        rec.dirty = true;
        structureDirty = true;
        return;
    }
    btTransform t = rec.body->getCenterOfMassTransform();
    Quaternion q = FromBt(t.getRotation());
    Vector3 origin = FromBt(t.getOrigin()) - q * rec.com;
    if (rec.offsetHull) ShiftHull(*rec.offsetHull, ToBt(rec.com - com));
    rec.com = com;
    if (rec.compound)
        for (size_t i = 0; i < rec.parts.size(); ++i) {
            ColliderRecord* p = rec.parts[i];
            rec.compound->updateChildTransform(p->childIndex, Pose(p->relPos - com, p->relRot),
                                               i + 1 == rec.parts.size());
        }
    rec.body->setCenterOfMassTransform(Pose(origin + q * com, q));
    if (rec.inWorld) world->updateSingleAabb(rec.body);
    // Joint frames are kept in the old pivot's frame.
    if (!rec.joints.empty()) {
        rec.generation++;
        structureDirty = true;
    }
}

// Moves object and body together and keeps the velocity. The last pose is read back from the
// transform, so the next SyncPoses finds no difference and does not treat this as a second move.
// The Bullet body must exist.
void PhysicsWorld::Impl::Teleport(BodyRecord& rec, Vector3 p, Quaternion q) {
    Transform& t = rec.go->transform();
    t.SetPositionAndRotation(p, q);
    rec.lastPos = t.position();
    rec.lastRot = t.rotation();
    btTransform pose = Pose(rec.lastPos + rec.lastRot * rec.com, rec.lastRot);
    rec.body->setCenterOfMassTransform(pose);
    rec.body->setInterpolationWorldTransform(pose);
    if (rec.inWorld) world->updateSingleAabb(rec.body);
    if (!rec.kinematic) rec.body->activate(true);
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::Impl::DestroyConstraint(JointRecord& rec) {
    // Undoes what BuildJoint did and leaves the record ready to be built again; safe to repeat,
    // since an unbuilt record has nothing to undo. Must run while both bodies still exist.
    if (rec.constraint) {
        world->removeConstraint(rec.constraint);
        delete rec.constraint;
        rec.constraint = nullptr;
    } else if (rec.built && rec.a && rec.b && rec.a->body && rec.b->body) {
        // A joint without a Bullet constraint has only the ignored collision between its two
        // bodies to restore.
        rec.a->body->setIgnoreCollisionCheck(rec.b->body, false);
    }
    for (BodyRecord* b : {rec.a, rec.b}) {
        if (!b) continue;
        auto it = std::find(b->joints.begin(), b->joints.end(), &rec);
        if (it != b->joints.end()) b->joints.erase(it);
    }
    rec.a = rec.b = nullptr;
    if (rec.built) structureDirty = true;
    rec.built = false;
}

// Called for every joint on each Rebuild, so it must leave a valid one alone. It builds when both
// ends are ready and drops the old constraint when they are not.
void PhysicsWorld::Impl::BuildJoint(JointRecord& rec) {
    Joint& j = *rec.joint;
    Rigidbody* own = j.GetComponent<Rigidbody>();
    BodyRecord* a = own ? own->record_.p : nullptr;
    Rigidbody* cb = j.connectedBody.get();
    BodyRecord* b = cb ? cb->record_.p : nullptr;
    // The own body must be built and clean, and so must the partner if one is named; no partner
    // means the joint is tied to the world. A joint from a body to itself is not built.
    bool ready = a && a->body && !a->dirty && (!cb || (b && b->body && !b->dirty)) && a != b;
    if (rec.built && ready && rec.a == a && rec.genA == a->generation && rec.b == b &&
        (!b || rec.genB == b->generation))
        return;
    if (rec.built) DestroyConstraint(rec);
    if (!ready) return;

    Transform& ta = j.transform();
    Vector3 anchorW = ta.TransformPoint(j.anchor);
    auto* cj = dynamic_cast<CharacterJoint*>(&j);
    Quaternion basis = cj ? JointBasis(j.axis, cj->swingAxis) : JointBasis(j.axis, Vector3::up());
    Quaternion frameW = ta.rotation() * basis;
    // A new partner, or a partner gone, means a new rest pose: the one the bodies are in now.
    bool autoAnchor = j.autoConfigureConnectedAnchor;
    // The rest pose is captured once and reused, so a rebuild after a change of shape or mass does
    // not shift the zero point of the limits. It is captured again only when the partner changes.
    if (j.frameFixed_ &&
        (j.frameAgainstBody_ != (cb != nullptr) || (cb && j.frameBody_.get() != cb))) {
        j.frameFixed_ = false;
        // An anchor kept in a vanished partner's space means nothing in the world's.
        if (!cb) autoAnchor = true;
    }
    if (!j.frameFixed_) {
        if (b) {
            Transform& tb = b->go->transform();
            if (autoAnchor) j.connectedAnchor = tb.InverseTransformPoint(anchorW);
            // Stores the joint frame in the partner's space, or in world space below when there is
            // none. While nothing has moved since the capture, both frames coincide and the joint
            // starts at angle zero.
            j.connectedFrame_ = (Quaternion::Inverse(tb.rotation()) * frameW).normalized();
        } else {
            if (autoAnchor) j.connectedAnchor = anchorW;
            j.connectedFrame_ = frameW;
        }
        j.frameFixed_ = true;
        j.frameAgainstBody_ = b != nullptr;
        j.frameBody_ = Ref<Rigidbody>(cb);
    }
    Vector3 posB;
    Quaternion rotB;
    if (b) {
        Transform& tb = b->go->transform();
        posB = tb.TransformPoint(j.connectedAnchor);
        rotB = tb.rotation() * j.connectedFrame_;
    } else {
        posB = j.connectedAnchor;
        rotB = j.connectedFrame_;
    }
    // Bullet wants frames relative to each body's centre of mass, not the object's origin. That is
    // why a moved centre of mass raises generation and forces new frames.
    btTransform frameA = a->body->getCenterOfMassTransform().inverse() * Pose(anchorW, frameW);
    btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
    btTransform frameB = bodyB.getCenterOfMassTransform().inverse() * Pose(posB, rotB);

    if (cj) {
        auto* c = new btGeneric6DofSpring2Constraint(*a->body, bodyB, frameA, frameB, RO_XYZ);
        c->setLinearLowerLimit(btVector3(0, 0, 0));
        c->setLinearUpperLimit(btVector3(0, 0, 0));
        // Sorting the two limits accepts them in either order; a range of 70 to -20 becomes -20 to
        // 70 degrees.
        float lo = std::min(cj->lowTwistLimit.limit, cj->highTwistLimit.limit);
        float hi = std::max(cj->lowTwistLimit.limit, cj->highTwistLimit.limit);
        // The second angle is the middle one in XYZ order, which becomes ambiguous at 90 degrees,
        // so it is kept below that.
        float s1 = std::clamp(cj->swing1Limit.limit, 0.0f, 85.0f);
        float s2 = std::clamp(cj->swing2Limit.limit, 0.0f, 175.0f);
        lo = std::clamp(lo, -175.0f, 175.0f);
        hi = std::clamp(hi, -175.0f, 175.0f);
        c->setAngularLowerLimit(btVector3(lo * kDegToRad, -s1 * kDegToRad, -s2 * kDegToRad));
        c->setAngularUpperLimit(btVector3(hi * kDegToRad, s1 * kDegToRad, s2 * kDegToRad));
        // Firm position correction keeps limbs attached; softer limits keep them from buzzing.
        for (int i = 0; i < 6; ++i) {
            c->setParam(BT_CONSTRAINT_STOP_ERP, i < 3 ? 0.8f : 0.4f, i);
            c->setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, i);
        }
        rec.constraint = c;
    } else if (dynamic_cast<FixedJoint*>(&j)) {
        rec.constraint = new btFixedConstraint(*a->body, bodyB, frameA, frameB);
    } else {
        // Springs are forces applied before each step; only the collision switch lives in Bullet.
        if (b && !j.enableCollision) a->body->setIgnoreCollisionCheck(b->body, true);
    }
    // The second argument switches off collisions between the two linked bodies.
    if (rec.constraint) world->addConstraint(rec.constraint, !j.enableCollision);
    rec.a = a;
    rec.genA = a->generation;
    rec.b = b;
    rec.genB = b ? b->generation : 0;
    rec.built = true;
    a->joints.push_back(&rec);
    if (b) b->joints.push_back(&rec);
    a->body->activate(true);
}

// ---------------------------------------------------------------- per step

void PhysicsWorld::Impl::Rebuild() {
    if (!structureDirty) return;
    // Cleared before the work starts, so that anything raised during this pass survives and leads
    // to another one.
    structureDirty = false;
    for (auto& up : colliders) {
        ColliderRecord& rec = *up;
        Collider& c = *rec.collider;
        BodyRecord* o = FindOwner(c);
        bool trig = c.isTrigger();
        bool needShape = rec.shapeDirty || !(rec.appliedScale == c.transform().lossyScale());
        // A collider is placed if it is a child of a body or has its own object. One that is
        // placed and unchanged is skipped, which keeps a rebuild from disturbing its contacts.
        bool placed = rec.childIndex >= 0 || rec.object != nullptr;
        if (!needShape && placed && o == rec.owner && trig == rec.isTrigger) continue;
        // Runs before the owner is replaced, since DetachPart reads rec.owner to find the body to
        // flag.
        if (rec.owner && rec.childIndex >= 0) DetachPart(rec);
        DestroyOwnObject(rec);
        // Owner and trigger state are set before BuildShape, which reads the owner to choose
        // between hull and triangles.
        rec.owner = o;
        rec.isTrigger = trig;
        if (needShape || !rec.shape) BuildShape(rec);
        if (!rec.shape) continue;
        // Solid colliders under a Rigidbody merge into it; triggers and ownerless colliders get an
        // object of their own.
        if (o && !trig) {
            o->parts.push_back(&rec);
            rec.childIndex = static_cast<int>(o->parts.size()) - 1;
            o->dirty = true;
        } else {
            CreateOwnObject(rec);
        }
    }
    // Bodies come after all colliders, so each is built once with its full list of parts, and
    // joints come last because their frames need the finished centres of mass.
    for (auto& b : bodies)
        if (b->dirty) BuildBody(*b);
    if (refilterAll) {
        refilterAll = false;
        for (auto& b : bodies)
            if (b->body && b->inWorld) Refilter(b->body, b->layer);
        for (auto& c : colliders)
            if (c->object) Refilter(c->object, c->layer);
    }
    for (auto& j : joints) BuildJoint(*j);
    // Building a body may have flagged mesh parts for another pass; a few passes settle anything.
    if (structureDirty && ++rebuildDepth < 4) Rebuild();
    // Each pass that ends dirty starts another, up to four in a row. If the flag is still up after
    // that, it stays up and the work goes on at the next call.
    rebuildDepth = 0;
}

void PhysicsWorld::Impl::SyncPoses(bool structuralChecks) {
    if (structuralChecks) {
        for (auto& up : colliders) {
            ColliderRecord& rec = *up;
            Collider& c = *rec.collider;
            if (rec.isTrigger != c.isTrigger() || FindOwner(c) != rec.owner ||
                !(rec.appliedScale == c.transform().lossyScale())) {
                structureDirty = true;
                break;
            }
        }
        for (auto& j : joints) {
            Rigidbody* cb = j->joint->connectedBody.get();
            BodyRecord* b = cb ? cb->record_.p : nullptr;
            if (!j->built || j->b != b) structureDirty = true;
        }
    }
    Rebuild();

    for (auto& up : bodies) {
        BodyRecord& rec = *up;
        if (!rec.body) continue;
        Transform& t = rec.go->transform();
        if (rec.go->layer != rec.layer) {
            rec.layer = rec.go->layer;
            Refilter(rec.body, rec.layer);
        }
        Vector3 p = t.position();
        Quaternion q = t.rotation();
        bool teleport = false;
        if (rec.hasMovePos) {
            p = rec.movePos;
            rec.hasMovePos = false;
            teleport = true;
        }
        if (rec.hasMoveRot) {
            q = rec.moveRot.normalized();
            rec.hasMoveRot = false;
            teleport = true;
        }
        if (teleport) {
            t.SetPositionAndRotation(p, q);
            p = t.position();
            q = t.rotation();
        }
        if (rec.kinematic) {
            // The body's velocity comes from this move, so it pushes what it meets; a jump that
            // no animation makes is a teleport and carries no velocity.
            btTransform pose = Pose(p + q * rec.com, q);
            rec.body->setWorldTransform(pose);
            if (!teleport && IsJump(p, rec.lastPos, q, rec.lastRot))
                rec.body->setInterpolationWorldTransform(pose);
        } else if (teleport || Moved(p, rec.lastPos) || Turned(q, rec.lastRot)) {
            btTransform pose = Pose(p + q * rec.com, q);
            rec.body->setCenterOfMassTransform(pose);
            rec.body->setInterpolationWorldTransform(pose);
            rec.body->activate(true);
        }
        rec.lastPos = p;
        rec.lastRot = q;
        // Child colliders that moved against the body move inside its compound; a lone hull
        // placed off the centre of mass is placed again.
        if (rec.compound || rec.offsetHull) {
            Quaternion inv = Quaternion::Inverse(q);
            for (ColliderRecord* part : rec.parts) {
                if (&part->collider->gameObject() == rec.go) continue;
                Transform& ct = part->collider->transform();
                Vector3 rp = inv * (ct.TransformPoint(part->centerOffset) - p);
                Quaternion rr = (inv * ct.rotation()).normalized();
                if (!Moved(rp, part->relPos) && !Turned(rr, part->relRot)) continue;
                if (rec.offsetHull) {
                    rec.dirty = true;
                    structureDirty = true;
                    continue;
                }
                part->relPos = rp;
                part->relRot = rr;
                rec.compound->updateChildTransform(part->childIndex, Pose(rp - rec.com, rr), true);
            }
        }
    }
    for (auto& up : colliders) {
        ColliderRecord& rec = *up;
        if (!rec.object) continue;
        GameObject& g = rec.collider->gameObject();
        if (g.layer != rec.layer) {
            rec.layer = g.layer;
            Refilter(rec.object, rec.layer);
        }
        Transform& t = g.transform();
        Vector3 p = t.TransformPoint(rec.centerOffset);
        Quaternion q = t.rotation();
        if (!Moved(p, rec.lastPos) && !Turned(q, rec.lastRot)) continue;
        bool jump = IsJump(p, rec.lastPos, q, rec.lastRot);
        rec.lastPos = p;
        rec.lastRot = q;
        btRigidBody* body = btRigidBody::upcast(rec.object);
        if (body && !rec.moving) {
            // A static that moves once is likely to move again: let it push like a kinematic body.
            RemoveFromWorld(body, true);
            body->setCollisionFlags(
                (body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT);
            AddToWorld(body, rec.layer, true);
            body->forceActivationState(DISABLE_DEACTIVATION);
            rec.moving = true;
        }
        rec.object->setWorldTransform(Pose(p, q));
        if (!body || jump) rec.object->setInterpolationWorldTransform(Pose(p, q));
        world->updateSingleAabb(rec.object);
    }
}

// Works on joints that were built without a Bullet constraint. The force must be set again before
// each step, because Bullet clears forces afterwards.
void PhysicsWorld::Impl::ApplySprings() {
    for (auto& up : joints) {
        JointRecord& rec = *up;
        if (!rec.built || rec.constraint || !rec.a) continue;
        auto* s = dynamic_cast<SpringJoint*>(rec.joint);
        if (!s) continue;
        Vector3 pA = s->transform().TransformPoint(s->anchor);
        Vector3 pB =
            rec.b ? rec.b->go->transform().TransformPoint(s->connectedAnchor) : s->connectedAnchor;
        Vector3 d = pB - pA;
        float dist = d.magnitude();
        // Anchors that coincide give no direction to push in, and dividing by this distance would
        // fail.
        if (dist < 1e-6f) continue;
        float lo = std::min(s->minDistance, s->maxDistance),
              hi = std::max(s->minDistance, s->maxDistance);
        // Between the two distances the spring is slack. With limits 0.5 and 2, a length of 2.5
        // gives 0.5 and pulls, 0.3 gives -0.2 and pushes, and 1 gives 0 and no force at all,
        // damping included.
        float excess = dist > hi ? dist - hi : dist < lo ? dist - lo : 0.0f;
        if (excess == 0.0f) continue;
        Vector3 dir = d / dist;
        btRigidBody* A = rec.a->body;
        btRigidBody* B = rec.b ? rec.b->body : nullptr;
        Vector3 comA = FromBt(A->getCenterOfMassPosition());
        // The velocity at the anchor includes the body's spin, so a swinging body is damped too.
        Vector3 vA = FromBt(A->getVelocityInLocalPoint(ToBt(pA - comA)));
        Vector3 vB;
        Vector3 comB;
        if (B) {
            comB = FromBt(B->getCenterOfMassPosition());
            vB = FromBt(B->getVelocityInLocalPoint(ToBt(pB - comB)));
        }
        // Positive values pull A towards B, and anchors moving apart add to the pull. A spring of
        // 100 stretched by 0.5 gives 50 N before damping. B receives the exact opposite.
        Vector3 f = dir * (s->spring * excess + s->damper * Vector3::Dot(vB - vA, dir));
        if (!rec.a->kinematic) {
            A->activate(true);
            A->applyForce(ToBt(f), ToBt(pA - comA));
        }
        if (B && !rec.b->kinematic) {
            B->activate(true);
            B->applyForce(ToBt(f * -1.0f), ToBt(pB - comB));
        }
    }
}

void PhysicsWorld::Impl::Step(float dt) {
    lastDt = dt;
    for (auto& up : bodies) {
        BodyRecord& rec = *up;
        if (!rec.body || rec.kinematic) continue;
        rec.preVelocity = FromBt(rec.body->getLinearVelocity());
        rec.preAngularVelocity = FromBt(rec.body->getAngularVelocity());
        float drag = rec.rb->drag(), ang = rec.rb->angularDrag();
        if (rec.dampDt != dt || rec.dampDrag != drag || rec.dampAngDrag != ang) {
            // Bullet scales by (1 - d)^dt; pick d so a step scales by 1 / (1 + drag * dt).
            auto toBullet = [dt](float k) {
                if (k <= 0.0f) return 0.0f;
                return std::clamp(1.0f - std::pow(1.0f / (1.0f + k * dt), 1.0f / dt), 0.0f, 1.0f);
            };
            rec.body->setDamping(toBullet(drag), toBullet(ang));
            rec.dampDt = dt;
            rec.dampDrag = drag;
            rec.dampAngDrag = ang;
        }
    }
    ApplySprings();
    world->stepSimulation(dt, 0);
    ScaleSleepClocks(dt);
}

// Bullet counts one slow time for all bodies against one delay; a body with its own delay has
// its count run faster or slower by the ratio. A count of 0 means the body moved this step.
void PhysicsWorld::Impl::ScaleSleepClocks(float dt) {
    for (auto& up : bodies) {
        BodyRecord& rec = *up;
        const float delay = rec.rb->sleepDelay();
        if (delay <= 0.0f || delay == kSleepDelay || !rec.body || rec.kinematic ||
            !rec.body->isActive())
            continue;
        const float slow = rec.body->getDeactivationTime();
        if (slow > 0.0f) rec.body->setDeactivationTime(slow + dt * (kSleepDelay / delay - 1.0f));
    }
}

// Pulls a ragdoll limb back when the solver has left its anchor too far from the partner's. Only A
// moves and only in position; its rotation and velocity stay as they are.
void PhysicsWorld::Impl::ProjectJoints() {
    for (auto& up : joints) {
        JointRecord& rec = *up;
        if (!rec.built || !rec.constraint || !rec.a || rec.a->kinematic) continue;
        auto* cj = dynamic_cast<CharacterJoint*>(rec.joint);
        if (!cj || !cj->enableProjection) continue;
        // The cast holds because BuildJoint makes this constraint type for every CharacterJoint.
        auto* c = static_cast<btGeneric6DofSpring2Constraint*>(rec.constraint);
        btRigidBody* A = rec.a->body;
        btRigidBody& B = rec.b ? *rec.b->body : btTypedConstraint::getFixedBody();
        btVector3 pA = A->getCenterOfMassTransform() * c->getFrameOffsetA().getOrigin();
        btVector3 pB = B.getCenterOfMassTransform() * c->getFrameOffsetB().getOrigin();
        btVector3 gap = pB - pA;
        // The whole gap is closed once it exceeds the allowed distance: with 0.1 allowed, 0.15
        // moves A by 0.15, while 0.08 is left to the solver.
        if (gap.length() <= std::max(cj->projectionDistance, 0.0f)) continue;
        btTransform t = A->getCenterOfMassTransform();
        t.setOrigin(t.getOrigin() + gap);
        A->setCenterOfMassTransform(t);
    }
}

void PhysicsWorld::Impl::WriteBack() {
    writeOrder.clear();
    for (auto& up : bodies) {
        BodyRecord& rec = *up;
        // A sleeping body has not moved; one moved by code was woken before the step.
        if (!rec.body || rec.kinematic || !rec.body->isActive()) continue;
        int depth = 0;
        for (const GameObject* g = rec.go->parentObject(); g; g = g->parentObject()) ++depth;
        writeOrder.emplace_back(depth, &rec);
    }
    // Parents first: a child's world pose is written against its parent's new one. Ties keep
    // the bodies' order (a stable sort would take a buffer from the heap every step).
    std::sort(writeOrder.begin(), writeOrder.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second->index < y.second->index;
    });
    for (auto& [depth, rec] : writeOrder) {
        btRigidBody* b = rec->body;
        float maxW = rec->rb->maxAngularVelocity();
        btVector3 w = b->getAngularVelocity();
        if (maxW > 0.0f && w.length2() > maxW * maxW)
            b->setAngularVelocity(w * (maxW / w.length()));
        const btTransform& tr = b->getCenterOfMassTransform();
        Quaternion q = FromBt(tr.getRotation()).normalized();
        Vector3 p = FromBt(tr.getOrigin()) - q * rec->com;
        Transform& t = rec->go->transform();
        if (!Finite(p) || !std::isfinite(q.x + q.y + q.z + q.w)) {
            // A non-finite force or velocity poisoned the body: put it back at rest where it was.
            Log::Error("Rigidbody on '" + rec->go->name +
                       "' left the finite world; reset to its last pose");
            btTransform pose = Pose(rec->lastPos + rec->lastRot * rec->com, rec->lastRot);
            b->setCenterOfMassTransform(pose);
            b->setInterpolationWorldTransform(pose);
            b->setLinearVelocity(btVector3(0, 0, 0));
            b->setAngularVelocity(btVector3(0, 0, 0));
            b->clearForces();
            // Bullet parks a body whose box overflowed; wake it for real.
            b->forceActivationState(ACTIVE_TAG);
            b->activate(true);
            continue;
        }
        t.SetPositionAndRotation(p, q);
        rec->lastPos = t.position();
        rec->lastRot = t.rotation();
    }
}

namespace {

// Picks who hears about a contact: the Rigidbody's object for bodies and for triggers riding on
// one, else the collider's own object. Refs are stored so that DispatchEvents can tell when a side
// has been destroyed in the meantime.
Side MakeSide(const ObjInfo& info, Collider* collider) {
    Side s;
    if (info.kind == Kind::Body) {
        s.receiver = Ref<GameObject>(info.body->go);
        s.rigidbody = Ref<Rigidbody>(info.body->rb);
    } else if (info.kind == Kind::Trigger && info.body) {
        s.receiver = Ref<GameObject>(info.body->go);
        s.rigidbody = Ref<Rigidbody>(info.body->rb);
    } else {
        s.receiver = Ref<GameObject>(&collider->gameObject());
    }
    s.collider = Ref<Collider>(collider);
    return s;
}

bool HearsStay(const Side& s) {
    const GameObject* g = s.receiver.get();
    if (!g) return false;
    for (const auto& c : g->components())
        if (c->hearsCollisionStay()) return true;
    return false;
}

// Dynamic bodies give the velocity saved before the step. The solver does not alter a kinematic
// one, so its current value serves. Statics count as at rest, even when moved by hand.
Vector3 VelocityOf(const ObjInfo& info) {
    const BodyRecord* b = info.kind == Kind::Body ? info.body : nullptr;
    if (!b || !b->body) return Vector3::zero();
    return b->kinematic ? FromBt(b->body->getLinearVelocity()) : b->preVelocity;
}

}  // namespace

void PhysicsWorld::Impl::CollectEvents() {
    events.clear();
    contactBuffer.clear();
    accumCount = 0;
    const uint64_t step = ++collectStep;
    auto& triggerNext = nextTriggers;
    triggerNext.clear();

    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        int count = m->getNumContacts();
        if (count == 0) continue;
        auto* ia = static_cast<const ObjInfo*>(m->getBody0()->getUserPointer());
        auto* ib = static_cast<const ObjInfo*>(m->getBody1()->getUserPointer());
        if (!ia || !ib) continue;
        if (ia->kind == Kind::Trigger || ib->kind == Kind::Trigger) {
            for (int k = 0; k < count; ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                Collider* ca = ColliderOfInfo(*ia, pt.m_partId0, pt.m_index0);
                Collider* cb = ColliderOfInfo(*ib, pt.m_partId1, pt.m_index1);
                if (!ca || !cb || !ca->record_.p || !cb->record_.p) continue;
                uint64_t ida = ca->record_.p->info.id, idb = cb->record_.p->info.id;
                bool swap = ida > idb;
                PairKey key{swap ? idb : ida, swap ? ida : idb};
                if (triggerNext.count(key)) continue;
                PairInfo info{MakeSide(*ia, ca), MakeSide(*ib, cb)};
                if (swap) std::swap(info.a, info.b);
                triggerNext.emplace(key, std::move(info));
            }
            continue;
        }
        bool swap = ia->id > ib->id;
        const ObjInfo* A = swap ? ib : ia;
        const ObjInfo* B = swap ? ia : ib;
        PairKey key{A->id, B->id};
        if (IsQuiet(*ia) && IsQuiet(*ib)) {
            // Sleeping bodies report no stay, and still touch: no exit either.
            if (auto was = collisionPairs.find(key); was != collisionPairs.end())
                was->second.touched = step;
            continue;
        }
        // One lookup per manifold: the pair's entry also says where this step's contacts go.
        auto [it, inserted] = collisionPairs.try_emplace(key);
        TouchingPair& pair = it->second;
        if (inserted) pair.found = step;
        if (pair.accumStep != step) {
            pair.accumStep = step;
            pair.accum = accumCount;
            if (accums.size() <= accumCount) accums.emplace_back();
            Accum& acc = accums[accumCount++];
            acc.pair = &pair;
            acc.a = A;
            acc.b = B;
            acc.contacts.clear();
            acc.impulse = Vector3::zero();
        }
        Accum& acc = accums[pair.accum];
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Bullet's normal points from body 1 towards body 0.
            Vector3 n = FromBt(pt.m_normalWorldOnB);
            Vector3 imp = n * pt.m_appliedImpulse +
                          FromBt(pt.m_lateralFrictionDir1) * pt.m_appliedImpulseLateral1 +
                          FromBt(pt.m_lateralFrictionDir2) * pt.m_appliedImpulseLateral2;
            ContactPoint cp;
            cp.point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            cp.separation = pt.getDistance();
            Collider* c0 = ColliderOfInfo(*ia, pt.m_partId0, pt.m_index0);
            Collider* c1 = ColliderOfInfo(*ib, pt.m_partId1, pt.m_index1);
            if (!c0 || !c1) continue;
            if (swap) {
                cp.normal = n * -1.0f;
                cp.thisCollider = c1;
                cp.otherCollider = c0;
                acc.impulse -= imp;
            } else {
                cp.normal = n;
                cp.thisCollider = c0;
                cp.otherCollider = c1;
                acc.impulse += imp;
            }
            acc.contacts.push_back(cp);
        }
    }

    using PE = PendingEvent;
    for (size_t i = 0; i < accumCount; ++i) {
        Accum& acc = accums[i];
        if (acc.contacts.empty()) continue;
        TouchingPair& pair = *acc.pair;
        bool stay = pair.found != step;
        Collider* ca = acc.contacts[0].thisCollider;
        Collider* cb = acc.contacts[0].otherCollider;
        // A pair that stays keeps its sides while they name the same live colliders.
        if (!stay || pair.info.a.collider.get() != ca || pair.info.b.collider.get() != cb)
            pair.info = PairInfo{MakeSide(*acc.a, ca), MakeSide(*acc.b, cb)};
        pair.touched = step;
        const PairInfo& info = pair.info;
        // Most touching pairs stay, and hardly anything listens to a stay.
        const bool toA = !stay || HearsStay(info.a);
        const bool toB = !stay || HearsStay(info.b);
        if (!toA && !toB) continue;
        Vector3 rel = VelocityOf(*acc.b) - VelocityOf(*acc.a);
        const PE::Type type = stay ? PE::CollisionStay : PE::CollisionEnter;
        if (toA) {
            PE ea{type, info.a, info.b, rel, acc.impulse, 0, 0};
            ea.contactBegin = contactBuffer.size();
            contactBuffer.insert(contactBuffer.end(), acc.contacts.begin(), acc.contacts.end());
            ea.contactEnd = contactBuffer.size();
            events.push_back(std::move(ea));
        }
        if (toB) {
            PE eb{type, info.b, info.a, rel * -1.0f, acc.impulse * -1.0f, 0, 0};
            eb.contactBegin = contactBuffer.size();
            for (const ContactPoint& c : acc.contacts)
                contactBuffer.push_back(
                    {c.point, c.normal * -1.0f, c.separation, c.otherCollider, c.thisCollider});
            eb.contactEnd = contactBuffer.size();
            events.push_back(std::move(eb));
        }
    }
    // What touched before and not now has left; a pair first found this step that had no
    // contacts after all never touched.
    for (auto it = collisionPairs.begin(); it != collisionPairs.end();) {
        const PairKey& key = it->first;
        TouchingPair& pair = it->second;
        if (pair.touched == step) {
            ++it;
            continue;
        }
        if (pair.found != step && liveIds.count(key.a) && liveIds.count(key.b)) {
            PairInfo& info = pair.info;
            Vector3 rel;
            Rigidbody* ra = info.a.rigidbody.get();
            Rigidbody* rb = info.b.rigidbody.get();
            if (ra) rel -= ra->velocity();
            if (rb) rel += rb->velocity();
            events.push_back({PE::CollisionExit, info.a, info.b, rel, {}, 0, 0});
            events.push_back(
                {PE::CollisionExit, std::move(info.b), std::move(info.a), rel * -1.0f, {}, 0, 0});
        }
        it = collisionPairs.erase(it);
    }

    for (auto& [key, info] : triggerNext) {
        PE::Type type = triggerPairs.count(key) ? PE::TriggerStay : PE::TriggerEnter;
        events.push_back({type, info.a, info.b, {}, {}, 0, 0});
        events.push_back({type, info.b, info.a, {}, {}, 0, 0});
    }
    for (auto& [key, info] : triggerPairs) {
        if (triggerNext.count(key) || !liveIds.count(key.a) || !liveIds.count(key.b)) continue;
        events.push_back({PE::TriggerExit, info.a, info.b, {}, {}, 0, 0});
        events.push_back({PE::TriggerExit, info.b, info.a, {}, {}, 0, 0});
    }
    triggerPairs.swap(triggerNext);
}

void PhysicsWorld::Impl::DispatchEvents() {
    using PE = PendingEvent;
    // Hooks may enable, disable or add anything; everything they need was copied out above.
    for (const PE& ev : events) {
        // An earlier hook may have destroyed or disabled the receiver, so this is looked up afresh
        // for each event.
        GameObject* recv = ev.self.receiver.get();
        if (!recv || !recv->activeInHierarchy()) continue;
        Collider* otherCollider = ev.other.collider.get();
        GameObject* otherObject = ev.other.receiver.get();
        // An event whose other side has been destroyed is dropped, as hooks are handed references
        // to it.
        if (!otherCollider || !otherObject) continue;
        receivers.clear();
        // The list is copied because a hook may add or remove components while it is being walked.
        for (auto& c : recv->components()) receivers.push_back(c.get());
        // Relies on the enum listing the collision types before the trigger types.
        bool isCollision = ev.type <= PE::CollisionExit;
        if (isCollision) {
            scratch.gameObject = otherObject;
            scratch.transform = &otherObject->transform();
            scratch.collider = otherCollider;
            scratch.rigidbody = ev.other.rigidbody.get();
            scratch.relativeVelocity = ev.relativeVelocity;
            scratch.impulse = ev.impulse;
            // One Collision object is reused for all events, so its contents change with the next
            // one, and hooks must copy whatever they want to keep.
            scratch.contacts.assign(
                contactBuffer.begin() + static_cast<std::ptrdiff_t>(ev.contactBegin),
                contactBuffer.begin() + static_cast<std::ptrdiff_t>(ev.contactEnd));
        }
        Ref<GameObject> alive(recv);
        for (Component* c : receivers) {
            if (!alive || !c->alive()) break;
            switch (ev.type) {
                case PE::CollisionEnter:
                    c->OnCollisionEnter(scratch);
                    break;
                case PE::CollisionStay:
                    c->OnCollisionStay(scratch);
                    break;
                case PE::CollisionExit:
                    c->OnCollisionExit(scratch);
                    break;
                case PE::TriggerEnter:
                    c->OnTriggerEnter(*otherCollider);
                    break;
                case PE::TriggerStay:
                    c->OnTriggerStay(*otherCollider);
                    break;
                case PE::TriggerExit:
                    c->OnTriggerExit(*otherCollider);
                    break;
            }
        }
    }
    events.clear();
}

}  // namespace ty
