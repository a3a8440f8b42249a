#include "platform/movement/WalkerController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/movement/InputAdapters.h"
#include "platform/physics/Physics.h"

namespace ty {

namespace {

constexpr float kTiny = 1e-6f;
// The feet cast starts this far above the feet sphere so that resting contact
// (a slight penetration) does not hide the ground.
constexpr float kSkin = 0.05f;
// The cast sphere is this much of the capsule radius: it starts inside our own capsule,
// which the cast then ignores.
constexpr float kCastShrink = 0.9f;
// After a jump the ground is ignored this long so the take-off step does not land at once.
constexpr float kJumpGroundIgnore = 0.15f;

float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

}  // namespace

CharacterInputAdapter* WalkerController::adapter() const {
    if (CharacterInputAdapter* a = input.get()) return a;
    return GetComponent<CharacterInputAdapter>();
}

Vector3 WalkerController::velocity() const {
    const Rigidbody* rb = GetComponent<Rigidbody>();
    return rb ? rb->velocity() : Vector3::zero();
}

Vector3 WalkerController::CameraRelative(Vector2 stick) const {
    const Vector3 up = Vector3::up();
    Vector3 forward = Vector3::forward();
    if (const Transform* cam = referenceCamera.get()) {
        forward = Vector3::ProjectOnPlane(cam->forward(), up);
        // Looking straight up or down: the camera's right axis still knows the heading.
        if (forward.sqrMagnitude() < kTiny)
            forward = Vector3::Cross(Vector3::ProjectOnPlane(cam->right(), up), up);
        if (forward.sqrMagnitude() < kTiny) forward = Vector3::forward();
        forward = forward.normalized();
    }
    Vector3 right = Vector3::Cross(up, forward);
    return Vector3::ClampMagnitude(right * stick.x + forward * stick.y, 1.0f);
}

void WalkerController::Start() {
    // The capsule stays upright; the visual body is turned separately.
    if (Rigidbody* rb = GetComponent<Rigidbody>()) {
        rb->setConstraints(rb->constraints() | kFreezeRotation);
        rb->setAngularVelocity(Vector3::zero());
    }
}

void WalkerController::Update() {
    if (lockWalk) return;
    if (CharacterInputAdapter* a = adapter(); a && a->GetJump()) jumpRequested_ = true;
}

void WalkerController::FeetSphere(Vector3& centre, float& radius) const {
    const Transform& t = transform();
    if (const CapsuleCollider* cap = GetComponent<CapsuleCollider>()) {
        Vector3 axis;
        axis[std::clamp(cap->direction(), 0, 2)] = 1.0f;
        float half = std::max(0.0f, cap->height() * 0.5f - cap->radius());
        Vector3 a = t.TransformPoint(cap->center() + axis * half);
        Vector3 b = t.TransformPoint(cap->center() - axis * half);
        centre = a.y < b.y ? a : b;
        radius = cap->radius() * MaxAbs(t.lossyScale());
        return;
    }
    radius = footRadius;
    centre = t.position() + Vector3::up() * footRadius;
}

void WalkerController::DetectGround(PhysicsWorld& world, const Rigidbody* body, float dt) {
    grounded_ = false;
    groundNormal_ = Vector3::up();
    if (ignoreGround_ > 0.0f) {
        ignoreGround_ -= dt;
        return;
    }
    Vector3 centre;
    float radius = 0.0f;
    FeetSphere(centre, radius);
    if (radius <= 0.0f) return;
    const float castRadius = radius * kCastShrink;
    // Room for the shrunk sphere to reach a slope as steep as a little past the limit.
    const float reach = kSkin + (radius - castRadius) * 2.0f + groundCheckDistance;
    RaycastHit hit;
    if (!Physics::SphereCast(world, centre + Vector3::up() * kSkin, castRadius, Vector3::down(),
                             hit, reach, groundMask, QueryTriggerInteraction::Ignore))
        return;
    if (body && hit.rigidbody == body) return;
    if (Vector3::Angle(hit.normal, Vector3::up()) > slopeLimit + 0.01f) return;
    grounded_ = true;
    groundNormal_ = hit.normal.normalized();
}

void WalkerController::FixedUpdate() {
    const float dt = time().deltaTime;
    Rigidbody* rb = GetComponent<Rigidbody>();
    PhysicsWorld* world = engine().GetSystem<PhysicsWorld>();
    if (world) {
        DetectGround(*world, rb, dt);
    } else {
        grounded_ = false;
    }
    if (grounded_) {
        sinceGrounded_ = 0.0f;
        jumped_ = false;
    } else {
        sinceGrounded_ += dt;
    }

    const bool wantsJump = jumpRequested_;
    jumpRequested_ = false;
    if (lockWalk || !rb || rb->isKinematic()) return;

    CharacterInputAdapter* a = adapter();
    moveInput_ = a ? a->GetMoveInput() : Vector2::zero();
    moveDirection_ = CameraRelative(moveInput_);
    const Vector3 wanted = moveDirection_ * moveSpeed;
    const bool hasInput = wanted.sqrMagnitude() > kTiny;
    const Vector3 gravity = world ? world->gravity() : Vector3::zero();

    Vector3 v = rb->velocity();
    if (grounded_) {
        // Steer along the ground so walking up a slope keeps its speed.
        const Vector3 n = groundNormal_;
        Vector3 along = Vector3::ProjectOnPlane(v, n);
        Vector3 across = v - along;
        Vector3 target;
        if (hasInput) {
            target = Vector3::ProjectOnPlane(wanted, n);
            if (target.sqrMagnitude() > kTiny) target = target.normalized() * wanted.magnitude();
        }
        along = Vector3::MoveTowards(along, target, (hasInput ? acceleration : deceleration) * dt);
        v = along + across;
        // Hold still on walkable slopes: cancel gravity's pull along the ground.
        rb->AddForce(-Vector3::ProjectOnPlane(gravity, n), ForceMode::Acceleration);
    } else {
        // Airborne (or on ground too steep to stand on) the body keeps its momentum
        // unless the stick steers it.
        if (hasInput) {
            Vector3 flat(v.x, 0.0f, v.z);
            flat = Vector3::MoveTowards(flat, Vector3(wanted.x, 0.0f, wanted.z),
                                        acceleration * airControl * dt);
            v = Vector3(flat.x, v.y, flat.z);
        }
        if (gravityMultiplier != 1.0f)
            rb->AddForce(gravity * (gravityMultiplier - 1.0f), ForceMode::Acceleration);
    }

    if (wantsJump && !jumped_ && sinceGrounded_ <= coyoteTime) {
        v.y = jumpSpeed;
        jumped_ = true;
        grounded_ = false;
        groundNormal_ = Vector3::up();
        ignoreGround_ = kJumpGroundIgnore;
        sinceGrounded_ = coyoteTime + 1.0f;
    }
    rb->setVelocity(v);
}

void WalkerController::VisitRefs(RefRemapper& r) {
    r(referenceCamera);
    r(input);
}

}  // namespace ty
