#include "game/ragdoll/Enemy.h"

#include "game/editor/SpawnedObjects.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/ragdoll/RagdollController.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ty {
namespace {

// Without a game manager the map plays.
bool InEditor() {
    const GameManager* gm = GameManager::instance.get();
    return gm && gm->_GameState == GameState::Editor;
}

}  // namespace

void Enemy::VisitRefs(RefRemapper& r) {
    r(animator);
    r(_RagdollController);
    r(_myRB);
    r(_Colliders);
}

void Enemy::Start() {
    if (SpawnedObjects* registry = SpawnedObjects::instance.get())
        registry->_Enemies.emplace_back(this);
    if (InEditor())
        ResetStateEditor();
    else
        ResetState();
}

void Enemy::ResetState() { StandUp(false); }

void Enemy::ResetStateEditor() { StandUp(true); }

void Enemy::StandUp(bool kinematic) {
    for (auto& c : _Colliders)
        if (c) c->setEnabled(true);
    if (Rigidbody* rb = _myRB.get()) {
        rb->setIsKinematic(kinematic);
        // Whatever pushed it before the reset is over.
        rb->setVelocity({});
        rb->setAngularVelocity({});
    }
    if (_RagdollController) _RagdollController->ResetRagdoll();
    if (AnimationPlayer* a = animator.get()) {
        a->setEnabled(true);
        a->Play(Idle);
    }
    isRagdollActive = false;
    timerFall = 0.0f;
    transform().setLocalPosition({});
    transform().setLocalRotation(Quaternion::identity());
}

void Enemy::ActiveRagdoll() {
    isRagdollActive = true;
    if (AnimationPlayer* a = animator.get()) {
        a->setEnabled(false);
        a->Stop();
    }
    if (_myRB) _myRB->setIsKinematic(true);
    for (auto& c : _Colliders)
        if (c) c->setEnabled(false);
}

void Enemy::ActiveRagdollMine() {
    ActiveRagdoll();
    if (_RagdollController) _RagdollController->ActiveRagdollEnemy();
}

void Enemy::Update() {
    if (InEditor() || isRagdollActive) return;
    Rigidbody* rb = _myRB.get();
    if (!rb) return;
    // Placed in the editor, it starts to fall with play.
    if (rb->isKinematic()) rb->setIsKinematic(false);
    if (rb->velocity().y < -kFallSpeed) {
        if (timerFall < kFallSeconds) timerFall += time().deltaTime;
        if (timerFall >= kFallSeconds) {
            timerFall = 0.0f;
            ActiveRagdollMine();
            Log::Info("ENEMY FALL");
        }
    } else if (timerFall != 0.0f) {
        timerFall = 0.0f;
    }
}

void Enemy::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("RagdollPart")) return;
    Log::Debug(other.gameObject().name);
    Touched();
}

// An attack that begins while the character already touches the enemy lands too.
void Enemy::OnTriggerStay(Collider& other) {
    if (other.CompareTag("RagdollPart")) Touched();
}

void Enemy::Touched() {
    GameManager* gm = GameManager::instance.get();
    if (isRagdollActive || !gm || gm->_GameState == GameState::Editor) return;
    // No character: the part belongs to a tumbling ragdoll, which knocks without a push.
    if (!gm->currentPlayer) {
        ActiveRagdollMine();
        return;
    }
    PlayerController* pc = gm->_playerController.get();
    if (!pc || !pc->isCheckAttak) return;  // brushing past knocks nobody over
    const Transform& facing =
        gm->_playerRagdoll ? gm->_playerRagdoll->transform() : pc->transform();
    ActiveRagdoll();
    if (_RagdollController) _RagdollController->ActiveRagdollEnemy(facing.forward());
}

}  // namespace ty
