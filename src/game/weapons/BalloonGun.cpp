#include "game/weapons/BalloonGun.h"

#include "game/player/PlayerController.h"
#include "game/ragdoll/CharacterPart.h"
#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/RagdollController.h"
#include "game/weapons/Balloon.h"
#include "game/weapons/ProjectilePool.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace ty {

namespace {

Rigidbody* NearestBone(const RagdollController& rc, Vector3 p) {
    Rigidbody* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& b : rc._Bodies) {
        if (!b) continue;
        const float d = (b->position() - p).sqrMagnitude();
        if (!best || d < bestDistance) {
            best = b.get();
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

void BalloonGun::VisitRefs(RefRemapper& r) {
    r(balloonTemplate);
    r(_currentBallon);
    r(mainCamera);
}

void BalloonGun::Start() {
    if (!mainCamera)
        if (PlayerController* pc = GetComponentInParent<PlayerController>())
            if (GameObject* cam = pc->GetCamera()) mainCamera = Ref<Transform>(&cam->transform());
    PickColour();
}

void BalloonGun::PickColour() {
    if (_Materials.empty()) return;
    idCurrentMaterialID = engine().random().Range(0, static_cast<int>(_Materials.size()));
    if (_currentBallon)
        _currentBallon->material.color = _Materials[static_cast<size_t>(idCurrentMaterialID)];
}

void BalloonGun::Shoot() {
    const Transform& from = mainCamera ? *mainCamera.get() : transform();
    RaycastHit hit;
    if (!Physics::Raycast(engine(), from.position(), from.forward(), hit, kReach, _LayerMask,
                          QueryTriggerInteraction::Ignore)) {
        SpawnBalloon(from.position() + from.forward() * kReach, nullptr);
        return;
    }
    GameObject& struck = hit.collider->gameObject();
    Log::Info("balloon tied to " + struck.name);
    Rigidbody* anchor = hit.rigidbody;
    // A part of anyone's body is tied by its own bone; only an enemy collapses for it.
    if (auto* part = struck.GetComponentInParent<CharacterPart>()) {
        RagdollController* rc = part->_RagdollController.get();
        if (rc && !rc->isPlayer)
            if (Enemy* enemy = rc->GetComponentInParent<Enemy>()) enemy->ActiveRagdollMine();
        if (part->_Body) anchor = part->_Body.get();
    } else if (Enemy* enemy = struck.GetComponentInParent<Enemy>()) {
        // A standing enemy is one solid body: it collapses, and the bone nearest the hit
        // takes the string.
        enemy->ActiveRagdollMine();
        if (RagdollController* rc = enemy->_RagdollController.get())
            if (Rigidbody* bone = NearestBone(*rc, hit.point)) anchor = bone;
    }
    SpawnBalloon(hit.point, anchor);
}

GameObject* BalloonGun::SpawnBalloon(Vector3 p, Rigidbody* anchor) {
    ProjectilePool* pool = balloonTemplate.get();
    if (!pool) return nullptr;
    GameObject* copy = pool->Take(p, Quaternion::identity());
    if (auto* b = copy->GetComponent<Balloon>()) {
        if (b->_Renderer && !_Materials.empty())
            b->_Renderer->material.color = _Materials[static_cast<size_t>(idCurrentMaterialID)];
        b->ConnectToAnchor(anchor, p);
    }
    ++(anchor ? tiedShots : freeShots);
    PickColour();
    return copy;
}

}  // namespace ty
