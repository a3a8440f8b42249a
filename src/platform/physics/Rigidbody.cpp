#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Core.h"
#include "platform/physics/PhysicsInternal.h"

namespace ty {

using namespace physics_detail;

Rigidbody::Rigidbody(const Rigidbody& o)
    : Behaviour<Rigidbody>(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      isKinematic_(o.isKinematic_),
      useGravity_(o.useGravity_),
      constraints_(o.constraints_),
      maxAngularVelocity_(o.maxAngularVelocity_),
      smallDebris_(o.smallDebris_),
      sleepDelay_(o.sleepDelay_),
      comAuto_(o.comAuto_),
      com_(o.com_),
      velocity_(o.record_.p && o.record_.p->body ? FromBt(o.record_.p->body->getLinearVelocity())
                                                 : o.velocity_),
      angularVelocity_(o.record_.p && o.record_.p->body
                           ? FromBt(o.record_.p->body->getAngularVelocity())
                           : o.angularVelocity_) {}

Rigidbody::~Rigidbody() {
    if (record_.p) record_.p->impl->RemoveBody(record_.p);
    if (parked_.p) parked_.p->impl->FreeParkedBody(parked_.p);
    record_.p = parked_.p = nullptr;
}

void Rigidbody::OnEnable() {
    if (record_.p) return;
    PhysicsWorld::Impl& impl = PhysicsWorld::Get(engine()).impl();
    record_.p = parked_.p ? impl.UnparkBody(parked_.p) : impl.AddBody(*this);
    parked_.p = nullptr;
}

void Rigidbody::OnDisable() {
    if (!record_.p) return;
    if (record_.p->body) {
        velocity_ = FromBt(record_.p->body->getLinearVelocity());
        angularVelocity_ = FromBt(record_.p->body->getAngularVelocity());
    }
    record_.p->impl->ParkBody(record_.p);
    parked_.p = record_.p;
    record_.p = nullptr;
}

// Even const getters can trigger a rebuild through this, so fetch the record again rather than
// keeping it across structural changes. Null means there is no record, or that rebuilding still
// produced no body.
BodyRecord* Rigidbody::Record() const {
    BodyRecord* r = record_.p;
    if (!r) return nullptr;
    if (r->dirty || !r->body) r->impl->Rebuild();
    return r->body ? r : nullptr;
}

void Rigidbody::setMass(float kg) {
    // Written as a negated comparison so that NaN is rejected along with zero and negatives.
    if (!(kg > 0.0f)) {
        Log::Warning("Rigidbody mass on '" + gameObject().name + "' must be positive; keeping " +
                     std::to_string(mass_));
        return;
    }
    mass_ = kg;
    if (BodyRecord* r = record_.p; r && r->body) r->impl->ApplyBodyType(*r);
}

// Negative values become 0, and so does NaN, because std::max returns its first argument when the
// comparison fails.
void Rigidbody::setDrag(float d) { drag_ = std::max(0.0f, d); }
void Rigidbody::setAngularDrag(float d) { angularDrag_ = std::max(0.0f, d); }

void Rigidbody::setIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    if (BodyRecord* r = record_.p; r && r->body) r->impl->ApplyBodyType(*r);
}

void Rigidbody::setSmallDebris(bool value) {
    if (smallDebris_ == value) return;
    smallDebris_ = value;
    BodyRecord* r = record_.p;
    if (!r) return;
    r->smallDebris = value;
    // The broadphase asks once per new pair: pairs it already holds are dropped and found again.
    if (r->body && r->inWorld) r->impl->Refilter(r->body, r->layer);
}

void Rigidbody::setSleepDelay(float seconds) {
    sleepDelay_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
}

void Rigidbody::setUseGravity(bool value) {
    useGravity_ = value;
    if (BodyRecord* r = record_.p; r && r->body) {
        r->impl->ApplyGravity(*r);
        // A sleeping body isn't integrated, so without waking it the gravity change would go
        // unnoticed.
        r->body->activate(true);
    }
}

void Rigidbody::setConstraints(uint32_t flags) {
    constraints_ = flags;
    if (BodyRecord* r = record_.p; r && r->body) r->impl->ApplyConstraints(*r);
}

Vector3 Rigidbody::velocity() const {
    BodyRecord* r = Record();
    return r ? FromBt(r->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vector3 v) {
    BodyRecord* r = Record();
    if (!r) {
        velocity_ = v;
        return;
    }
    // With a kinematic body the value is dropped, not stored for later.
    if (r->kinematic) return;
    r->body->setLinearVelocity(ToBt(v));
    r->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    BodyRecord* r = Record();
    return r ? FromBt(r->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
    BodyRecord* r = Record();
    if (!r) {
        angularVelocity_ = w;
        return;
    }
    if (r->kinematic) return;
    r->body->setAngularVelocity(ToBt(w));
    r->body->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 p) const {
    BodyRecord* r = Record();
    if (!r) return velocity_ + Vector3::Cross(angularVelocity_, p - worldCenterOfMass());
    // Despite its name, Bullet's getVelocityInLocalPoint takes an offset from the centre of mass
    // in world axes, hence the subtraction without any rotation.
    return FromBt(r->body->getVelocityInLocalPoint(ToBt(p) - r->body->getCenterOfMassPosition()));
}

Vector3 Rigidbody::centerOfMass() const {
    BodyRecord* r = Record();
    if (r) return r->com;
    return comAuto_ ? Vector3::zero() : com_;
}

void Rigidbody::setCenterOfMass(Vector3 local) {
    comAuto_ = false;
    com_ = local;
    if (BodyRecord* r = record_.p) r->impl->MoveCentreOfMass(*r, local);
}

void Rigidbody::setPosition(Vector3 p) {
    BodyRecord* r = Record();
    if (r)
        r->impl->Teleport(*r, p, transform().rotation());
    else
        transform().setPosition(p);
}

void Rigidbody::setRotation(Quaternion q) {
    BodyRecord* r = Record();
    if (r)
        r->impl->Teleport(*r, transform().position(), q.normalized());
    else
        transform().setRotation(q);
}

// Marks the record stale instead of recomputing here; the next Record() call sees dirty and
// rebuilds.
void Rigidbody::ResetCenterOfMass() {
    comAuto_ = true;
    if (BodyRecord* r = record_.p) {
        r->dirty = true;
        r->impl->structureDirty = true;
    }
}

Vector3 Rigidbody::worldCenterOfMass() const {
    BodyRecord* r = Record();
    if (r) return FromBt(r->body->getCenterOfMassPosition());
    return transform().position() + transform().rotation() * centerOfMass();
}

Vector3 Rigidbody::position() const {
    BodyRecord* r = Record();
    if (!r) return transform().position();
    const btTransform& t = r->body->getCenterOfMassTransform();
    // Steps back from the centre of mass to the Transform's origin. With com (0, 1, 0), no
    // rotation and the body at (0, 5, 0), the result is (0, 4, 0).
    return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * r->com;
}

Quaternion Rigidbody::rotation() const {
    BodyRecord* r = Record();
    if (!r) return transform().rotation();
    return FromBt(r->body->getCenterOfMassTransform().getRotation());
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    BodyRecord* r = Record();
    if (!r || r->kinematic) return;
    btRigidBody* b = r->body;
    b->activate(true);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            // Scaling by mass cancels Bullet's division by it: mass 2 and acceleration 3 give a
            // force of 6.
            b->applyCentralForce(ToBt(f * mass_));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            // setLinearVelocity doesn't apply the linear factor as the force and impulse calls do,
            // so it is multiplied in here to keep frozen axes still.
            b->setLinearVelocity(b->getLinearVelocity() + ToBt(f) * b->getLinearFactor());
            break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) {
    AddForce(transform().rotation() * f, mode);
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    BodyRecord* r = Record();
    if (!r || r->kinematic) return;
    btRigidBody* b = r->body;
    b->activate(true);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(ToBt(t));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(ToBt(t));
            break;
        case ForceMode::Acceleration: {
            // A torque that gives this angular acceleration over the step.
            const btMatrix3x3& invI = b->getInvInertiaTensorWorld();
            // Inverting the world inverse inertia gives the inertia, and inertia times angular
            // acceleration is the torque. A near-zero determinant, as when the inverse inertia is
            // zero on some axis, can't be inverted, so the velocity is changed directly by
            // acceleration times the last step's length.
            if (std::fabs(invI.determinant()) > 1e-20f)
                b->applyTorque(invI.inverse() * ToBt(t));
            else
                b->setAngularVelocity(b->getAngularVelocity() + ToBt(t * r->impl->lastDt));
            break;
        }
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + ToBt(t) * b->getAngularFactor());
            break;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 p, ForceMode mode) {
    BodyRecord* r = Record();
    if (!r || r->kinematic) return;
    btRigidBody* b = r->body;
    b->activate(true);
    // Bullet expects the application point relative to the centre of mass; any offset from it also
    // produces spin.
    btVector3 rel = ToBt(p) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(ToBt(f), rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(ToBt(f * mass_), rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(ToBt(f), rel);
            break;
        case ForceMode::VelocityChange:
            // An impulse of f times mass changes the linear velocity by f, while the spin still
            // depends on the inertia.
            b->applyImpulse(ToBt(f * mass_), rel);
            break;
    }
}

// Direction comes from the lowered centre but falloff from the real one. Force 100 at the origin,
// radius 10, upwards 3 and a centre of mass at (4, 0, 0) give direction (0.8, 0.6, 0) and falloff
// 0.6, so (48, 36, 0) is applied. When the centre of mass coincides with the lowered centre, the
// push goes straight up.
void Rigidbody::AddExplosionForce(float force, Vector3 at, float radius, float upwards,
                                  ForceMode mode) {
    BodyRecord* r = Record();
    if (!r || r->kinematic) return;
    Vector3 com = worldCenterOfMass();
    Vector3 centre = at - Vector3(0, upwards, 0);
    Vector3 d = com - centre;
    float dist = (com - at).magnitude();
    if (radius > 0.0f && dist > radius) return;
    float falloff = radius > 0.0f ? 1.0f - dist / radius : 1.0f;
    Vector3 dir = d.sqrMagnitude() > 1e-12f ? d.normalized() : Vector3::up();
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::MovePosition(Vector3 p) {
    BodyRecord* r = Record();
    if (!r) return;
    // The target waits in a single slot, so a later call before it is consumed replaces it.
    // Position and rotation have separate flags and can be requested independently.
    r->hasMovePos = true;
    r->movePos = p;
}

void Rigidbody::MoveRotation(Quaternion q) {
    BodyRecord* r = Record();
    if (!r) return;
    r->hasMoveRot = true;
    r->moveRot = q;
}

void Rigidbody::Sleep() {
    BodyRecord* r = Record();
    if (!r || r->kinematic) return;
    // Velocities are cleared first, otherwise the body would resume its old motion on waking.
    r->body->setLinearVelocity(btVector3(0, 0, 0));
    r->body->setAngularVelocity(btVector3(0, 0, 0));
    r->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    BodyRecord* r = Record();
    if (r) r->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    BodyRecord* r = Record();
    return r && r->body->getActivationState() == ISLAND_SLEEPING;
}

bool Rigidbody::IsResting() const {
    BodyRecord* r = Record();
    if (!r || r->kinematic) return false;
    const int state = r->body->getActivationState();
    return state == ISLAND_SLEEPING || state == WANTS_DEACTIVATION;
}

}  // namespace ty
