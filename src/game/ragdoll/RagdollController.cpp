#include "game/ragdoll/RagdollController.h"

#include "game/flow/GameManager.h"
#include "game/flow/ScoreDamage.h"
#include "game/flow/UIController.h"
#include "game/ragdoll/CharacterPart.h"
#include "game/ragdoll/RagdollSFX.h"
#include "platform/core/FailSoft.h"
#include "platform/physics/Rigidbody.h"

namespace ty {

void RagdollController::VisitRefs(RefRemapper& r) {
    r(_playerForward);
    r(_Bodies);
    r(parentPlevis);
    r(plevis);
    r(fpsActive);
    r(_CharacterParts);
    r(_RagdollSfx);
}

// Copied once, so a later change of destructionRadius does not reach the parts.
void RagdollController::Start() {
    for (auto& p : _CharacterParts)
        if (p) p->radius = destructionRadius;
}

void RagdollController::ActivateRagdoll() {
    transform().SetParent(nullptr, true);
    // The bodies must stop being kinematic before the push, since a kinematic body ignores forces.
    for (auto& b : _Bodies)
        if (b) b->setIsKinematic(false);
    if (!_Bodies.empty() && _Bodies[0]) {
        Vector3 fwd = _playerForward ? _playerForward->forward() : transform().forward();
        // Facing (0, 0, 1) gives an impulse of (0, 50, 100): forwards and a little up.
        _Bodies[0]->AddForce(fwd * 100.0f + Vector3{0, 50, 0}, ForceMode::Impulse);
    }
    isRagdollActived = true;
}

void RagdollController::MakeEnemyPhysical() {
    int def = engine().layers().NameToLayer("Default");
    for (auto& b : _Bodies) {
        if (!b) continue;
        // The layer first: the switch to dynamic then files the body under it in one go.
        b->gameObject().layer = def;
        b->setIsKinematic(false);
    }
}

void RagdollController::ActiveRagdollEnemy() {
    MakeEnemyPhysical();
    isRagdollActived = true;
}

void RagdollController::ActiveRagdollEnemy(Vector3 direction) {
    MakeEnemyPhysical();
    if (_RagdollSfx) _RagdollSfx->PlayAh();
    if (!_Bodies.empty() && _Bodies[0])
        _Bodies[0]->AddForce(direction * 100.0f, ForceMode::Impulse);
    isRagdollActived = true;
}

void RagdollController::ResetRagdoll() {
    int enemyLayer = engine().layers().NameToLayer("EnemyRagdoll");
    for (auto& b : _Bodies) {
        if (!b) continue;
        if (!isPlayer) b->gameObject().layer = enemyLayer;
        b->setIsKinematic(true);
    }
    isRagdollActived = false;
}

// The first body gets the full velocity and the others half. For v = (0, 4, 0) that is 4 and 2
// upwards; with addVelocity, a limb already rising at 1 ends at 3.
void RagdollController::SetPlevisVelocity(Vector3 v, bool addVelocity) {
    for (size_t i = 0; i < _Bodies.size(); ++i) {
        Rigidbody* b = _Bodies[i].get();
        if (!b) continue;
        Vector3 target = i == 0 ? v : v * 0.5f;
        if (addVelocity) target += b->velocity();
        b->setVelocity(target);
    }
}

// Each body gets the whole force, so the total grows with the number of bodies.
void RagdollController::AddForce(Vector3 force, ForceMode mode) {
    for (auto& b : _Bodies)
        if (b) b->AddForce(force, mode);
}

void RagdollController::AddTorque(Vector3 torque) {
    if (!_Bodies.empty() && _Bodies[0]) _Bodies[0]->AddTorque(torque, ForceMode::Force);
}

void RagdollController::SetParentPlevis(Transform* parent) {
    TY_FAIL_NULL(this, plevis, "the ragdoll has no pelvis");
    plevis->SetParent(parent ? parent : parentPlevis.get(), true);
}

float RagdollController::GetMagnitude() const {
    return !_Bodies.empty() && _Bodies[0] ? _Bodies[0]->velocity().magnitude() : 0.0f;
}

// Stops at the shorter of the two lists: with 9 bodies and 11 parts, the last two parts are left
// as they are.
void RagdollController::ActiveColliders(bool value) {
    for (size_t i = 0; i < _Bodies.size() && i < _CharacterParts.size(); ++i)
        if (_CharacterParts[i]) _CharacterParts[i]->ActiveColliders(value);
}

void RagdollController::ActiveHead(bool value) {
    for (auto& g : fpsActive)
        if (g) g->SetActive(value);
}

void RagdollController::PlaySFXHit() {
    if (_RagdollSfx) _RagdollSfx->PlayBit();
}

void RagdollController::PlaySFXBone(int partId, int score, float impactSpeed) {
    if (_RagdollSfx) _RagdollSfx->PlayBone();
    ++boneCracks;
    if (isPlayer && GameManager::instance) {
        GameManager& gm = *GameManager::instance;
        const int before = gm.scoreCount;
        ScoreDamage* popups =
            UIController::instance ? UIController::instance->_ScoreDamage.get() : nullptr;
        const int shown = popups ? popups->transform().childCount() : 0;
        gm.PlusScore(score, partId, impactSpeed);
        const bool popup = popups && popups->transform().childCount() > shown;
        boneScores.push_back({partId, gm.scoreCount - before, popup, time().time});
    }
}

}  // namespace ty
