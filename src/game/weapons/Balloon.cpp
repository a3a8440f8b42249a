#include "game/weapons/Balloon.h"

#include "game/weapons/ProjectilePool.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"

namespace ty {

void Balloon::VisitRefs(RefRemapper& r) {
    r(_Renderer);
    r(rb);
    r(_SpringJoint);
    r(_Line);
    r(starpPoint);
}

void Balloon::FixedUpdate() {
    if (Rigidbody* body = rb.get())
        body->AddForce(Vector3::up() * buoyancyForce, ForceMode::Acceleration);
}

Rigidbody* Balloon::anchor() const {
    SpringJoint* j = _SpringJoint.get();
    return isConnected && j && j->enabled() ? j->connectedBody.get() : nullptr;
}

void Balloon::LateUpdate() {
    LineRenderer* line = _Line.get();
    if (!line) return;
    Rigidbody* b = anchor();
    line->setEnabled(b != nullptr);
    if (!b) return;
    const Vector3 from = starpPoint ? starpPoint->position() : transform().position();
    line->SetPositionCount(2);
    line->SetPosition(0, from);
    line->SetPosition(1, b->transform().TransformPoint(_SpringJoint->connectedAnchor));
}

void Balloon::ConnectToAnchor(Rigidbody* b, Vector3 anchorPoint) {
    isConnected = b != nullptr;
    if (rb) {
        rb->setVelocity(Vector3::zero());
        rb->setAngularVelocity(Vector3::zero());
    }
    if (SpringJoint* j = _SpringJoint.get()) {
        // Toggled so the joint is built again against the new partner.
        j->setEnabled(false);
        j->connectedBody = Ref<Rigidbody>(b);
        if (b) {
            j->autoConfigureConnectedAnchor = false;
            j->connectedAnchor = b->transform().InverseTransformPoint(anchorPoint);
            j->setEnabled(true);
        }
    }
    if (_Line && !b) _Line->setEnabled(false);
    auto* life = GetComponent<PooledProjectile>();
    if (!life) life = gameObject().AddComponent<PooledProjectile>();
    life->lifetime = b ? kTiedSeconds : kFreeSeconds;
    life->age = 0.0f;
}

}  // namespace ty
