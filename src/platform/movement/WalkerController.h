#pragma once
// The character-movement package: a walker that moves a character's rigid
// body, a component that turns the visual body toward the walker's motion, a
// yaw/pitch camera rig, and the input adapters they read.
//
// Who drives whom, per frame:
//   Input (frame begin) -> CharacterInputAdapter / CameraInputAdapter
//   WalkerController: jump input in Update, movement in FixedUpdate (the body
//     is steered by setting its velocity before each physics step)
//   TurnTowardVelocity (Update): yaw of the visual body from walker velocity
//   CameraRigController (LateUpdate): follows its target, yaw and pitch from
//     look input; in first person it also sets the body's yaw.
//
// Units: metres, m/s, m/s^2, degrees, seconds of scaled time. Up is world +Y.
//
// A typical character:
//   root: Rigidbody, CapsuleCollider, WalkerController, CharacterInputAdapter
//     body (visual): TurnTowardVelocity
//   rig: CameraRigController, CameraInputAdapter
//     pitch pivot
//       arm: Camera
// Keep the rig out of the visual body's subtree: in first person it turns the body.
#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Ref.h"
#include "platform/core/RefRemapper.h"
#include "platform/core/math/Vector.h"
#include "platform/physics/PhysicsTypes.h"

namespace ty {

class CharacterInputAdapter;
class PhysicsWorld;
class Rigidbody;
class Transform;

class WalkerController : public Behaviour<WalkerController> {
public:
    // Movement input is read relative to this transform's facing; world axes when absent.
    Ref<Transform> referenceCamera;
    // Absent: the adapter on this object, if any.
    Ref<CharacterInputAdapter> input;
    // While set the walker neither reads jump input nor moves the body (Jump() requests are
    // dropped); the body stands under physics alone.
    bool lockWalk = false;

    float moveSpeed = 4.0f;
    // Change of velocity along the ground per second towards the wanted one, with input /
    // without.
    float acceleration = 40.0f;
    float deceleration = 40.0f;
    // Fraction of `acceleration` the stick has while airborne; without input the body keeps
    // its momentum in the air.
    float airControl = 0.3f;
    float jumpSpeed = 5.0f;
    // A jump still counts this long after walking off an edge.
    float coyoteTime = 0.1f;
    // Airborne gravity is the world's times this.
    float gravityMultiplier = 1.0f;
    // Steeper ground does not count as ground.
    float slopeLimit = 45.0f;
    // Gap below the capsule within which the ground still counts.
    float groundCheckDistance = 0.1f;
    // What counts as ground; the game leaves out layers such as its characters' ragdolls.
    LayerMask groundMask = kDefaultRaycastLayers;
    // Feet sphere used without a CapsuleCollider on this object: radius, centre above the origin.
    float footRadius = 0.3f;

    // Asks for a jump at the next physics step; honoured only on the ground.
    void Jump() { jumpRequested_ = true; }

    // World velocity of the body (zero without one).
    Vector3 velocity() const;
    bool isGrounded() const { return grounded_; }
    // Up while airborne.
    Vector3 groundNormal() const { return groundNormal_; }
    // The stick read at the last step and the world direction it became (length <= 1).
    Vector2 moveInput() const { return moveInput_; }
    Vector3 moveDirection() const { return moveDirection_; }
    // The world direction a stick value means with the current reference camera.
    Vector3 CameraRelative(Vector2 stick) const;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void VisitRefs(RefRemapper& r) override;

private:
    CharacterInputAdapter* adapter() const;
    void DetectGround(PhysicsWorld& world, const Rigidbody* body, float dt);
    void FeetSphere(Vector3& centre, float& radius) const;

    bool jumpRequested_ = false;
    bool grounded_ = false;
    bool jumped_ = false;
    Vector3 groundNormal_{0, 1, 0};
    float sinceGrounded_ = 1e6f;
    float ignoreGround_ = 0.0f;
    Vector2 moveInput_;
    Vector3 moveDirection_;
};

}  // namespace ty
