#pragma once
// Targets for weapon tests: a standing enemy whose collapse is counted, built in
// a GameFixture scene.
#include "../GameFixture.h"
#include "game/ragdoll/Enemy.h"

namespace ty::testing {

struct DummyEnemy : Behaviour<DummyEnemy, Enemy> {
    Ref<RagdollController> rc;
    int collapses = 0;
    void ResetState() override {}
    void ResetStateEditor() override {}
    void ActiveRagdollMine() override {
        ++collapses;
        if (rc) rc->ActiveRagdollEnemy();
    }
    void VisitRefs(RefRemapper& r) override { r(rc); }
};

struct Weapons : GameFixture {
    // A standing enemy at `at`: a collider on its root, a two-body ragdoll off to its side.
    DummyEnemy* MakeEnemy(Vector3 at, bool playersRagdoll = false) {
        GameObject* root = e.CreateGameObject("Enemy");
        root->transform().setPosition(at);
        root->AddComponent<BoxCollider>()->setSize({1, 2, 1});
        auto* enemy = root->AddComponent<DummyEnemy>();
        GameObject* rag = e.CreateGameObject("Ragdoll", &root->transform());
        auto* rc = rag->AddComponent<RagdollController>();
        rc->isPlayer = playersRagdoll;
        for (int i = 0; i < 2; ++i) {
            GameObject* part = e.CreateGameObject("Part", &rag->transform());
            part->tag = "RagdollPart";
            part->transform().setLocalPosition({3.0f + float(i), 0, 0});
            auto* body = part->AddComponent<Rigidbody>();
            body->setIsKinematic(true);
            body->setUseGravity(false);
            part->AddComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
            auto* cp = part->AddComponent<CharacterPart>();
            cp->_RagdollController = Ref<RagdollController>(rc);
            rc->_Bodies.push_back(Ref<Rigidbody>(body));
            rc->_CharacterParts.push_back(Ref<CharacterPart>(cp));
        }
        enemy->rc = Ref<RagdollController>(rc);
        enemy->_RagdollController = enemy->rc;
        return enemy;
    }

    static Vector3 V(const RagdollController& rc, int body) {
        return rc._Bodies[static_cast<size_t>(body)]->velocity();
    }
};

}  // namespace ty::testing
