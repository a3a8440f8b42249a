#pragma once
// Engine-side records behind the physics components. Private to
// src/platform/physics/*.cpp; Bullet types appear only as pointers here.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

class btVector3;
class btQuaternion;
class btTransform;
class btCollisionShape;
class btCompoundShape;
class btCollisionObject;
class btRigidBody;
class btTypedConstraint;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;
class btTriangleIndexVertexArray;
class btBvhTriangleMeshShape;

namespace ty {

struct BakedMesh::Data {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    btTriangleIndexVertexArray* array = nullptr;
    btBvhTriangleMeshShape* shape = nullptr;
    ~Data();
};

namespace physics_detail {

class HullShape;

btVector3 ToBt(const Vector3& v);
Vector3 FromBt(const btVector3& v);
btQuaternion ToBt(const Quaternion& q);
Quaternion FromBt(const btQuaternion& q);

enum class Kind : uint8_t { Body, Static, Trigger };

// What a Bullet object's user pointer points at.
struct ObjInfo {
    Kind kind = Kind::Static;
    BodyRecord* body = nullptr;     // Body: the body; Trigger: the body it rides on, if any
    ColliderRecord* col = nullptr;  // Static/Trigger: the collider
    uint64_t id = 0;
};

struct ColliderRecord {
    ObjInfo info;
    PhysicsWorld::Impl* impl = nullptr;
    Collider* collider = nullptr;
    size_t index = 0;

    btCollisionShape* shape = nullptr;  // the scaled shape, owned unless it is a baked mesh's own
    bool ownsShape = true;
    std::shared_ptr<BakedMesh> baked;            // keeps a shared triangle tree alive
    std::vector<btCollisionShape*> childShapes;  // owned children of a box list's compound
    Vector3 appliedScale;
    bool shapeDirty = true;
    float volume = 0.0f;
    Vector3 centerOffset;  // shape centre in the collider's local (scaled) space
    bool isTrigger = false;

    BodyRecord* owner = nullptr;
    int childIndex = -1;
    Vector3 relPos;  // shape pose in the owner's object frame
    Quaternion relRot;

    btCollisionObject* object = nullptr;  // own object when not part of a body
    bool moving = false;                  // a static that has moved follows as kinematic
    int layer = 0;
    Vector3 lastPos;
    Quaternion lastRot;

    std::unordered_set<uint64_t>::node_type idNode;  // kept while parked
};

struct BodyRecord {
    ObjInfo info;
    PhysicsWorld::Impl* impl = nullptr;
    Rigidbody* rb = nullptr;
    GameObject* go = nullptr;
    size_t index = 0;

    btRigidBody* body = nullptr;
    btCompoundShape* compound = nullptr;
    HullShape* offsetHull = nullptr;  // a lone hull moved off the centre of mass
    btCollisionShape* emptyShape = nullptr;
    std::vector<ColliderRecord*> parts;
    bool dirty = true;
    uint32_t generation = 0;
    bool inWorld = false;
    bool kinematic = false;
    int layer = 0;
    bool mixedLayers = false;
    bool smallDebris = false;      // the Rigidbody's, kept here for the broadphase filter
    Vector3 com;                   // applied centre of mass, object frame
    Vector3 unitInertia{1, 1, 1};  // principal inertia for a mass of 1

    Vector3 lastPos;
    Quaternion lastRot;
    Vector3 preVelocity;
    Vector3 preAngularVelocity;

    bool hasMovePos = false, hasMoveRot = false;
    Vector3 movePos;
    Quaternion moveRot;
    float dampDt = -1.0f, dampDrag = -1.0f, dampAngDrag = -1.0f;
    std::vector<JointRecord*> joints;

    // Kept while parked, so a body that comes back costs no allocation.
    std::unordered_set<uint64_t>::node_type idNode;
    std::unordered_map<const GameObject*, BodyRecord*>::node_type objectNode;
    bool revive = false;  // parked since its last build: rebuild its body as new
};

struct JointRecord {
    PhysicsWorld::Impl* impl = nullptr;
    Joint* joint = nullptr;
    size_t index = 0;
    btTypedConstraint* constraint = nullptr;
    BodyRecord* a = nullptr;
    uint32_t genA = 0;
    BodyRecord* b = nullptr;  // null: the world
    uint32_t genB = 0;
    bool built = false;
};

struct PairKey {
    uint64_t a, b;
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const {
        return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
    }
};

// Who gets told about one side of a pair, and what the other side sees of it.
struct Side {
    Ref<GameObject> receiver;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
};

struct PairInfo {
    Side a, b;
};

// A pair of bodies that touched in the last step, or was first found in this one.
struct TouchingPair {
    PairInfo info;
    uint64_t found = 0;    // the step it was first found in
    uint64_t touched = 0;  // the last step it touched in
    uint64_t accumStep = 0;
    size_t accum = 0;  // where that step's contacts are gathered
};

struct PendingEvent {
    enum Type : uint8_t {
        CollisionEnter,
        CollisionStay,
        CollisionExit,
        TriggerEnter,
        TriggerStay,
        TriggerExit
    };
    Type type;
    Side self, other;
    Vector3 relativeVelocity;
    Vector3 impulse;
    size_t contactBegin = 0, contactEnd = 0;
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    using BodyRecord = physics_detail::BodyRecord;
    using ColliderRecord = physics_detail::ColliderRecord;
    using JointRecord = physics_detail::JointRecord;

    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    // Components come and go.
    BodyRecord* AddBody(Rigidbody& rb);
    void RemoveBody(BodyRecord* rec);
    ColliderRecord* AddCollider(Collider& c);
    void RemoveCollider(ColliderRecord* rec);
    // A disabled component's record waits, shape and body kept, for it to come
    // back (RecordParking.cpp).
    void ParkBody(BodyRecord* rec);
    BodyRecord* UnparkBody(BodyRecord* rec);
    void FreeParkedBody(BodyRecord* rec);
    void ParkCollider(ColliderRecord* rec);
    ColliderRecord* UnparkCollider(ColliderRecord* rec);
    void FreeParkedCollider(ColliderRecord* rec);
    // Out of the world and the live lists, ready to be freed or parked.
    std::unique_ptr<BodyRecord> UnlinkBody(BodyRecord& rec);
    std::unique_ptr<ColliderRecord> UnlinkCollider(ColliderRecord& rec);
    void FreeBodyObjects(BodyRecord& rec);
    void ClaimObjectSlot(BodyRecord& rec);
    JointRecord* AddJoint(Joint& j);
    void RemoveJoint(JointRecord* rec);

    // Builds whatever is pending; cheap when nothing is.
    void Rebuild();
    void BuildBody(BodyRecord& rec);
    void ApplyBodyType(BodyRecord& rec, bool fresh = false);
    void ApplyGravity(BodyRecord& rec);
    void ApplyConstraints(BodyRecord& rec);
    // Moves the pivot without rebuilding the body (its contacts stay).
    void MoveCentreOfMass(BodyRecord& rec, Vector3 com);
    void Teleport(BodyRecord& rec, Vector3 p, Quaternion q);
    void DetachPart(ColliderRecord& rec);
    void DestroyOwnObject(ColliderRecord& rec);
    void CreateOwnObject(ColliderRecord& rec);
    void BuildShape(ColliderRecord& rec);
    void FreeShape(ColliderRecord& rec);
    void DestroyConstraint(JointRecord& rec);
    void BuildJoint(JointRecord& rec);
    BodyRecord* FindOwner(const Collider& c) const;
    void AddToWorld(btCollisionObject* obj, int layer, bool isBody);
    // Wakes the bodies touching `obj` first.
    void RemoveFromWorld(btCollisionObject* obj, bool isBody);
    void WakeTouching(const btCollisionObject* obj);
    void Refilter(btCollisionObject* obj, int layer);

    void SyncPoses(bool structuralChecks);
    void Step(float dt);
    void ScaleSleepClocks(float dt);
    void WriteBack();
    void ApplySprings();
    void ProjectJoints();
    void CollectEvents();
    void DispatchEvents();

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration* config = nullptr;
    btCollisionDispatcher* dispatcher = nullptr;
    btDbvtBroadphase* broadphase = nullptr;
    btSequentialImpulseConstraintSolver* solver = nullptr;
    btDiscreteDynamicsWorld* world = nullptr;
    btOverlapFilterCallback* filter = nullptr;

    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<JointRecord>> joints;
    std::vector<std::unique_ptr<BodyRecord>> parkedBodies;
    std::vector<std::unique_ptr<ColliderRecord>> parkedColliders;
    std::vector<JointRecord*> jointScratch;
    std::unordered_map<const GameObject*, BodyRecord*> bodyByObject;
    std::unordered_set<uint64_t> liveIds;
    uint64_t nextId = 1;
    bool structureDirty = false;
    bool refilterAll = false;
    int rebuildDepth = 0;
    float lastDt = 0.01f;

    std::unordered_map<physics_detail::PairKey, physics_detail::TouchingPair,
                       physics_detail::PairKeyHash>
        collisionPairs;
    std::unordered_map<physics_detail::PairKey, physics_detail::PairInfo,
                       physics_detail::PairKeyHash>
        triggerPairs;
    uint64_t collectStep = 0;
    std::vector<physics_detail::PendingEvent> events;
    std::vector<ContactPoint> contactBuffer;
    std::vector<std::pair<int, BodyRecord*>> writeOrder;
    std::vector<Component*> receivers;
    Collision scratch;

    // Contacts of one pair of Bullet objects gathered over its manifolds.
    struct Accum {
        physics_detail::TouchingPair* pair;
        const physics_detail::ObjInfo* a;
        const physics_detail::ObjInfo* b;
        std::vector<ContactPoint> contacts;  // as side a sees them
        Vector3 impulse;                     // on side a
    };
    std::vector<Accum> accums;
    size_t accumCount = 0;
    std::unordered_map<physics_detail::PairKey, physics_detail::PairInfo,
                       physics_detail::PairKeyHash>
        nextTriggers;
};

}  // namespace ty
