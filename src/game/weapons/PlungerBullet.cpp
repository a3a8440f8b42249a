#include "game/weapons/PlungerBullet.h"

#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/RagdollController.h"
#include "game/weapons/Launch.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ty {

void PlungerBullet::OnEnable() {
    isActivated = false;
    SetFlying(true);
}

void PlungerBullet::VisitRefs(RefRemapper& r) {
    for (auto& c : colliders_) r(c);
}

void PlungerBullet::SetFlying(bool flying) {
    if (auto* rb = GetComponent<Rigidbody>()) {
        if (flying) {
            rb->setVelocity(Vector3::zero());
            rb->setAngularVelocity(Vector3::zero());
        }
        rb->setEnabled(flying);
    }
    if (!collidersFound_) {
        for (Collider* col : gameObject().GetComponentsInChildren<Collider>(true))
            colliders_.emplace_back(col);
        collidersFound_ = true;
    }
    for (auto& col : colliders_)
        if (col) col->setEnabled(flying);
}

void PlungerBullet::OnCollisionEnter(const Collision& c) {
    if (isActivated || c.contacts.empty()) return;
    isActivated = true;
    const ContactPoint& contact = c.contacts.front();
    GameObject& touched = c.collider ? c.collider->gameObject() : *c.gameObject;
    if (Enemy* enemy = touched.GetComponentInParent<Enemy>()) {
        if (RagdollController* rc = enemy->_RagdollController.get()) {
            const Vector3 dir = UnitTowards(transform().position(), rc->transform().position()) +
                                transform().forward();
            LaunchRagdoll(*rc, dir * kSpeedFactor);
            ++launches;
        }
    }
    SetFlying(false);
    transform().setPosition(contact.point);
    // The cup faces into the surface: the normal points from it towards us.
    transform().setRotation(Quaternion::LookRotation(-contact.normal));
    // A plunger riding on this one cannot carry it in turn.
    if (!touched.transform().IsChildOf(transform())) transform().SetParent(&touched.transform());
}

}  // namespace ty
