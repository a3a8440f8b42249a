#include "game/weapons/Portal.h"

#include <algorithm>

#include "game/editor/SpawnedObjects.h"
#include "game/flow/GameManager.h"
#include "game/ragdoll/CharacterPart.h"
#include "game/ragdoll/RagdollController.h"
#include "game/weapons/PortalMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ty {
namespace {

// The ragdoll whose pelvis `node` is, or none.
RagdollController* PelvisOf(GameObject& node) {
    auto* part = node.GetComponent<CharacterPart>();
    RagdollController* rc = part ? part->_RagdollController.get() : nullptr;
    return rc && rc->plevis.get() == &node.transform() ? rc : nullptr;
}

float Speed(GameObject& node) {
    auto* rb = node.GetComponent<Rigidbody>();
    return rb ? rb->velocity().magnitude() : 0.0f;
}

}  // namespace

void Portal::VisitRefs(RefRemapper& r) {
    r(Other);
    for (auto& t : Teleported) r(t);
}

bool Portal::isContainsteleported(const GameObject& node) const {
    return std::any_of(Teleported.begin(), Teleported.end(),
                       [&](const Ref<GameObject>& t) { return t.get() == &node; });
}

void Portal::DelegateTeleported(const GameObject& node) {
    auto it = std::find_if(Teleported.begin(), Teleported.end(),
                           [&](const Ref<GameObject>& t) { return t.get() == &node; });
    if (it != Teleported.end()) Teleported.erase(it);
    DropDestroyed(Teleported);
}

bool Portal::Send(GameObject& node, const Collider& by) {
    if (Other->isContainsteleported(node)) {
        Other->DelegateTeleported(node);
        return false;
    }
    Teleported.push_back(Ref<GameObject>(&node));
    Log::Info("TELEPORT " + by.gameObject().name);
    Teleport(node);
    ++teleports;
    return true;
}

void Portal::SendPelvis(GameObject& part, const Collider& by) {
    RagdollController* rc = PelvisOf(part);
    const float speed = Speed(part);
    if (Send(part, by)) rc->SetPlevisVelocity(Other->transform().forward() * speed, false);
}

void Portal::OnTriggerEnter(Collider& other) {
    if (!Other) return;
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    GameObject& node = other.gameObject();
    if (gm->_GameState == GameState::Player) {
        if (other.CompareTag("Player")) {
            Send(node, other);
        } else if (PelvisOf(node)) {
            if (node.layer != engine().layers().NameToLayer("Ragdoll")) SendPelvis(node, other);
        } else if (other.CompareTag("Bullet")) {
            const float speed = Speed(node);
            if (Send(node, other))
                if (auto* rb = node.GetComponent<Rigidbody>())
                    rb->setVelocity(Other->transform().forward() * speed);
        }
    } else if (gm->_GameState == GameState::Ragdoll && PelvisOf(node)) {
        Log::Info("ENTER - " + gameObject().name);
        SendPelvis(node, other);
    }
}

void Portal::Teleport(GameObject& node) {
    Transform& t = node.transform();
    const Transform& to = Other->transform();
    if (node.CompareTag("Player")) {
        t.setPosition(to.position());
        return;
    }
    const PortalPose out =
        ThroughPortal({transform().position(), transform().rotation()},
                      {to.position(), to.rotation()}, {t.position(), t.rotation()});
    t.SetPositionAndRotation(out.position, out.rotation);
}

}  // namespace ty
