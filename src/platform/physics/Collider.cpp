#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Core.h"
#include "platform/physics/PhysicsInternal.h"

namespace ty {

using namespace physics_detail;

BakedMesh::~BakedMesh() = default;

// The shape points into the array, and the array into the vectors, so they go in that order; the
// vectors, being members, are destroyed last.
BakedMesh::Data::~Data() {
    delete shape;
    delete array;
}

// The record is left out of the copy: two colliders holding one record would both remove it.
Collider::Collider(const Collider& o)
    : Component(o), material(o.material), isTrigger_(o.isTrigger_) {}

Collider::~Collider() {
    if (record_.p) record_.p->impl->RemoveCollider(record_.p);
    if (parked_.p) parked_.p->impl->FreeParkedCollider(parked_.p);
    record_.p = parked_.p = nullptr;
}

void Collider::OnEnable() {
    if (record_.p) return;
    PhysicsWorld::Impl& impl = PhysicsWorld::Get(engine()).impl();
    record_.p = parked_.p ? impl.UnparkCollider(parked_.p) : impl.AddCollider(*this);
    parked_.p = nullptr;
}

void Collider::OnDisable() {
    if (!record_.p) return;
    record_.p->impl->ParkCollider(record_.p);
    parked_.p = record_.p;
    record_.p = nullptr;
}

void Collider::setIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    MarkShapeDirty();
}

void Collider::MarkShapeDirty() {
    if (parked_.p) parked_.p->shapeDirty = true;
    if (!record_.p) return;
    record_.p->shapeDirty = true;
    record_.p->impl->structureDirty = true;
}

Rigidbody* Collider::attachedRigidbody() const {
    if (record_.p) {
        BodyRecord* o = record_.p->impl->FindOwner(*this);
        return o ? o->rb : nullptr;
    }
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    ColliderRecord* r = record_.p;
    // Pending edits must be built first, or the box would describe the old shape.
    if (r) r->impl->Rebuild();
    if (!r || !r->shape) return Bounds(transform().position(), Vector3::zero());
    const Transform& t = transform();
    // The shape already includes the scale, so the pose carries only rotation and the centre's
    // world position.
    btTransform pose(ToBt(t.rotation()), ToBt(t.TransformPoint(r->centerOffset)));
    btVector3 mn, mx;
    r->shape->getAabb(pose, mn, mx);
    Bounds b;
    b.SetMinMax(FromBt(mn), FromBt(mx));
    return b;
}

void MeshCollider::setSharedMesh(std::shared_ptr<const ColliderMesh> mesh) {
    mesh_ = std::move(mesh);
    // The old tree describes the previous mesh, so it must not outlive it.
    baked_.reset();
    MarkShapeDirty();
}

std::shared_ptr<BakedMesh> MeshCollider::Bake(const ColliderMesh& mesh) {
    size_t nv = mesh.vertices.size();
    // For example, 7 indices fail because 7 % 3 leaves 1, while 6 make two triangles.
    if (nv < 3 || mesh.indices.size() < 3 || mesh.indices.size() % 3 != 0) {
        Log::Warning("MeshCollider: cannot bake a mesh of " + std::to_string(nv) +
                     " vertices and " + std::to_string(mesh.indices.size()) +
                     " indices; it needs whole triangles");
        return nullptr;
    }
    for (uint32_t i : mesh.indices)
        if (i >= nv) {
            Log::Warning("MeshCollider: index " + std::to_string(i) + " is out of range of " +
                         std::to_string(nv) + " vertices; mesh not baked");
            return nullptr;
        }
    auto baked = std::shared_ptr<BakedMesh>(new BakedMesh());
    auto data = std::make_unique<BakedMesh::Data>();
    // Bullet keeps raw pointers into these copies, so they must not be resized once the array is
    // set up.
    data->vertices = mesh.vertices;
    data->indices = mesh.indices;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(data->indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(uint32_t);
    part.m_numVertices = static_cast<int>(nv);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
    part.m_vertexStride = sizeof(Vector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    data->array = new btTriangleIndexVertexArray();
    data->array->addIndexedMesh(part, PHY_INTEGER);
    data->shape = new btBvhTriangleMeshShape(data->array, true, true);
    // Starts from the first vertex so that the origin is not wrongly included.
    Bounds b(data->vertices[0], Vector3::zero());
    for (const Vector3& v : data->vertices) b.Encapsulate(v);
    baked->bounds_ = b;
    baked->triangles_ = part.m_numTriangles;
    baked->data_ = std::move(data);
    return baked;
}

void MeshCollider::SetBakedMesh(std::shared_ptr<BakedMesh> baked,
                                std::shared_ptr<const ColliderMesh> source) {
    baked_ = std::move(baked);
    // A null source leaves the current shared mesh in place.
    if (source) mesh_ = std::move(source);
    MarkShapeDirty();
}

// ---------------------------------------------------------------- joints

Joint::Joint(const Joint& o)
    : Component(o),
      connectedBody(o.connectedBody),
      anchor(o.anchor),
      axis(o.axis),
      autoConfigureConnectedAnchor(o.autoConfigureConnectedAnchor),
      connectedAnchor(o.connectedAnchor),
      enableCollision(o.enableCollision),
      connectedFrame_(o.connectedFrame_),
      frameFixed_(o.frameFixed_ && o.frameAgainstBody_),
      frameAgainstBody_(o.frameAgainstBody_),
      frameBody_(o.frameBody_) {}

Joint::~Joint() {
    if (record_.p) record_.p->impl->RemoveJoint(record_.p);
    record_.p = nullptr;
}

// A fresh record starts unbuilt, which is why toggling the joint applies changed settings.
void Joint::OnEnable() {
    if (!record_.p) record_.p = PhysicsWorld::Get(engine()).impl().AddJoint(*this);
}

void Joint::OnDisable() {
    if (!record_.p) return;
    record_.p->impl->RemoveJoint(record_.p);
    record_.p = nullptr;
}

}  // namespace ty
