#pragma once
// Joints between a body (the Rigidbody on the joint's object) and
// `connectedBody`, or the world when that is absent. The rest pose is the
// pose the two bodies had when the joint was first built; anchors are in the
// body's local space. Limits and frames are read when the joint is built
// (at the first step after it is enabled); toggle `enabled` to apply changes.
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/RefRemapper.h"
#include "platform/physics/PhysicsTypes.h"

namespace ty {

class Rigidbody;

struct SoftJointLimit {
    float limit = 0.0f;  // degrees
};

class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor;
    // Twist axis in local space.
    Vector3 axis{1, 0, 0};
    // When set, connectedAnchor is worked out from the pose at build time.
    bool autoConfigureConnectedAnchor = true;
    // In connectedBody's local space, or world space without one.
    Vector3 connectedAnchor;
    bool enableCollision = false;

    Joint() = default;
    // A world-anchored copy works out its frame again where it stands.
    Joint(const Joint& o);
    void VisitRefs(RefRemapper& r) override {
        r(connectedBody);
        r(frameBody_);
    }
    void OnEnable() override;
    void OnDisable() override;
    ~Joint() override;

private:
    friend class PhysicsWorld;
    // Rotation of the joint frame in connectedBody's frame (or the world's), fixed at the first
    // build and again whenever the partner changes.
    Quaternion connectedFrame_;
    bool frameFixed_ = false;
    bool frameAgainstBody_ = false;
    Ref<Rigidbody> frameBody_;
    physics_detail::NotCopied<physics_detail::JointRecord> record_;
};

// A ball-and-socket with an asymmetric twist about `axis` and two swing cones. Twist is the
// body's turn about `axis` against the connected body, positive as Quaternion::AngleAxis turns.
class CharacterJoint : public Behaviour<CharacterJoint, Joint> {
public:
    Vector3 swingAxis{0, 1, 0};
    SoftJointLimit lowTwistLimit{-20.0f};
    SoftJointLimit highTwistLimit{70.0f};
    // About swingAxis; capped at 85 degrees.
    SoftJointLimit swing1Limit{40.0f};
    // About axis x swingAxis.
    SoftJointLimit swing2Limit{40.0f};
    // Snaps the body back onto the anchor when they drift further apart than this.
    bool enableProjection = false;
    float projectionDistance = 0.1f;
};

// Pulls the anchors together once their distance leaves [minDistance, maxDistance].
class SpringJoint : public Behaviour<SpringJoint, Joint> {
public:
    float spring = 10.0f;  // N per metre
    float damper = 0.2f;   // N per m/s
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
};

// Locks the relative pose.
class FixedJoint : public Behaviour<FixedJoint, Joint> {};

}  // namespace ty
