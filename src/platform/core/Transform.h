/*
 * Stores just the local pose and reaches the hierarchy through the owning GameObject, which holds
 * the parent and children. Nothing derived is cached, so a change to an ancestor shows up at once
 * in its descendants, and the cost of a world getter grows with depth. World setters depend on the
 * parent's pose at the time of the call; a later parent move carries the object along.
 */
#pragma once
// Position, rotation and scale of a scene object relative to its parent.
// World values are derived on demand from the parent chain.
#include <string_view>

#include "platform/core/math/Matrix4x4.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"

namespace ty {

class GameObject;

enum class Space { World, Self };

class Transform {
public:
    GameObject& gameObject() const { return *owner_; }

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p) { localPosition_ = p; }
    Quaternion localRotation() const { return localRotation_; }
    // Stored as given, without normalizing; the rotation code expects a unit quaternion.
    void setLocalRotation(Quaternion q) { localRotation_ = q; }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s) { localScale_ = s; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e); }

    Vector3 position() const;
    void setPosition(Vector3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }
    // Product of the scales up the chain (exact without rotated non-uniform parents).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    void setForward(Vector3 f) { setRotation(Quaternion::LookRotation(f)); }
    // Replaces the whole rotation with the shortest turn from world up to u, so any earlier
    // heading is lost.
    void setUp(Vector3 u) { setRotation(Quaternion::FromToRotation(Vector3::up(), u)); }
    void setRight(Vector3 r) { setRotation(Quaternion::FromToRotation(Vector3::right(), r)); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Rotation only: neither scale nor position affects the result.
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const;
    // Direction with scale, no translation.
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;
    Matrix4x4 localToWorldMatrix() const;
    // If a scale in the chain is zero, the matrix cannot be inverted and inverse() returns a
    // default Matrix4x4.
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    void Translate(Vector3 v, Space space = Space::Self);
    void Rotate(Vector3 eulerDeg, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angleDeg);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

    Transform* parent() const;
    // worldPositionStays keeps the world pose; otherwise the local values stay.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const;
    // Null when the index is out of range.
    Transform* GetChild(int index) const;
    // Path of child names separated by '/', e.g. "Hips/Spine".
    Transform* Find(std::string_view path) const;
    // Depth-first search of the whole subtree by name.
    Transform* FindDeep(std::string_view name) const;
    int GetSiblingIndex() const;
    // Clamps the index to the list's range; does nothing if the object is not in its list.
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& other) const;

private:
    friend class GameObject;
    friend class Engine;
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    // Leaves owner_ alone, so the copy has the same local pose but may end up elsewhere in the
    // world.
    void CopyLocalFrom(const Transform& o) {
        localPosition_ = o.localPosition_;
        localRotation_ = o.localRotation_;
        localScale_ = o.localScale_;
    }

    // Dereferenced without a test throughout, so it must be non-null and outlive this transform.
    GameObject* owner_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    // Starts at one, because a zero scale would collapse every point onto the position.
    Vector3 localScale_{1, 1, 1};
};

}  // namespace ty
