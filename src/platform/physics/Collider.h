#pragma once
// Collision shapes. A collider belongs to the nearest Rigidbody on its object
// or above it; without one it is static (and follows its Transform if moved).
// Shapes take the Transform's lossyScale. Shape setters take effect at the next
// step or query. A trigger reports overlaps and never pushes.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/math/Bounds.h"
#include "platform/physics/PhysicsTypes.h"

namespace ty {

// Triangle mesh data for a MeshCollider, in the collider's local space.
struct ColliderMesh {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;  // three per triangle
};

// A triangle mesh with its search tree built, ready to drop into a MeshCollider.
class BakedMesh {
public:
    ~BakedMesh();
    Bounds bounds() const { return bounds_; }
    int triangleCount() const { return triangles_; }
    struct Data;
    Data* data() const { return data_.get(); }

private:
    friend class MeshCollider;
    BakedMesh() = default;
    Bounds bounds_;
    int triangles_ = 0;
    std::unique_ptr<Data> data_;
};

enum class ColliderShape { Box, Sphere, Capsule, Mesh, Boxes };

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& o);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool value);
    // Read at every new contact point.
    PhysicMaterial material;

    // Null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World axis-aligned box of the shape.
    Bounds bounds() const;
    virtual ColliderShape shapeKind() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Call from every shape setter.
    void MarkShapeDirty();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    physics_detail::NotCopied<physics_detail::ColliderRecord> record_;
    physics_detail::NotCopied<physics_detail::ColliderRecord> parked_;  // while disabled
};

class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c) {
        center_ = c;
        MarkShapeDirty();
    }
    // Full edge lengths before scale.
    Vector3 size() const { return size_; }
    void setSize(Vector3 s) {
        size_ = s;
        MarkShapeDirty();
    }
    ColliderShape shapeKind() const override { return ColliderShape::Box; }

private:
    Vector3 center_;
    Vector3 size_{1, 1, 1};
};

class SphereCollider : public Behaviour<SphereCollider, Collider> {
public:
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c) {
        center_ = c;
        MarkShapeDirty();
    }
    // Scaled by the largest axis of the lossyScale.
    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r;
        MarkShapeDirty();
    }
    ColliderShape shapeKind() const override { return ColliderShape::Sphere; }

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
public:
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c) {
        center_ = c;
        MarkShapeDirty();
    }
    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r;
        MarkShapeDirty();
    }
    // Tip to tip, caps included.
    float height() const { return height_; }
    void setHeight(float h) {
        height_ = h;
        MarkShapeDirty();
    }
    // Long axis: 0 = X, 1 = Y, 2 = Z.
    int direction() const { return direction_; }
    void setDirection(int axis) {
        direction_ = axis;
        MarkShapeDirty();
    }
    ColliderShape shapeKind() const override { return ColliderShape::Capsule; }

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// Non-convex meshes collide only as static or kinematic shapes; on a dynamic body
// a non-convex mesh is treated as its convex hull (and logged).
class MeshCollider : public Behaviour<MeshCollider, Collider> {
public:
    const std::shared_ptr<const ColliderMesh>& sharedMesh() const { return mesh_; }
    // Bakes on the main thread at the next step when no baked mesh is given.
    void setSharedMesh(std::shared_ptr<const ColliderMesh> mesh);
    bool convex() const { return convex_; }
    void setConvex(bool value) {
        convex_ = value;
        MarkShapeDirty();
    }

    // Builds the triangle search tree; touches no world, so any thread may call it.
    // Null (and logged) for an empty mesh or an index out of range.
    static std::shared_ptr<BakedMesh> Bake(const ColliderMesh& mesh);
    // Main thread: swaps in a mesh baked elsewhere (its source becomes the shared mesh).
    void SetBakedMesh(std::shared_ptr<BakedMesh> baked,
                      std::shared_ptr<const ColliderMesh> source = {});
    const std::shared_ptr<BakedMesh>& bakedMesh() const { return baked_; }
    ColliderShape shapeKind() const override { return ColliderShape::Mesh; }

private:
    std::shared_ptr<const ColliderMesh> mesh_;
    std::shared_ptr<BakedMesh> baked_;
    bool convex_ = false;
};

// A solid made of boxes in the collider's local space, collided as a compound of box
// shapes: cheaper than the triangles of the same surface for a boxy solid, and with no
// hollow inside for a thin piece to tunnel into. An empty list collides with nothing.
struct LocalBox {
    Vector3 center;
    Vector3 size;  // full edge lengths before scale
};

class BoxListCollider : public Behaviour<BoxListCollider, Collider> {
public:
    const std::shared_ptr<const std::vector<LocalBox>>& boxes() const { return boxes_; }
    void setBoxes(std::shared_ptr<const std::vector<LocalBox>> boxes) {
        boxes_ = std::move(boxes);
        MarkShapeDirty();
    }
    ColliderShape shapeKind() const override { return ColliderShape::Boxes; }

private:
    std::shared_ptr<const std::vector<LocalBox>> boxes_;
};

}  // namespace ty
