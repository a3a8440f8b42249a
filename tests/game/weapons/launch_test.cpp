// The launch every weapon ends in, and the members that use it: the guitar's
// hit-scan, the boxing glove and the weapon pick-up.
#include "game/weapons/Launch.h"

#include <gtest/gtest.h>

#include "WeaponTargets.h"
#include "game/weapons/BoxingGlove.h"
#include "game/weapons/BoxingGloveTrigger.h"
#include "game/weapons/GuitarGun.h"
#include "game/weapons/WeaponSelector.h"

namespace ty::testing {
namespace {

TEST_F(Weapons, LaunchingThePlayerSwitchesToRagdollOnceAndSetsTheVelocityEveryTime) {
    RagdollController* rc = Ragdoll();
    ASSERT_TRUE(rc && !rc->isRagdollActived);
    LaunchRagdoll(*rc, {0, 5, 10});
    EXPECT_EQ(gm->_GameState, GameState::Ragdoll);
    EXPECT_LT(Vector3::Distance(V(*rc, 0), {0, 5, 10}), 1e-4f) << "the pelvis at full speed";
    EXPECT_LT(Vector3::Distance(V(*rc, 1), {0, 2.5f, 5}), 1e-4f) << "the rest at half";
    const double started = gm->runStartTime;
    Frames(2);
    LaunchRagdoll(*rc, {1, 0, 0});
    EXPECT_EQ(gm->runStartTime, started) << "no second switch to Ragdoll";
    EXPECT_LT(Vector3::Distance(V(*rc, 0), {1, 0, 0}), 1e-4f);
}

TEST_F(Weapons, AnEnemyCollapsesThroughItsOwnDoorBeforeItIsThrown) {
    DummyEnemy* enemy = MakeEnemy({0, 1, 10});
    LaunchRagdoll(*enemy->rc, {0, 0, 8});
    EXPECT_EQ(enemy->collapses, 1);
    EXPECT_EQ(gm->_GameState, GameState::Player) << "an enemy's launch leaves the game state alone";
    EXPECT_LT(Vector3::Distance(V(*enemy->rc, 0), {0, 0, 8}), 1e-4f);
    LaunchRagdoll(*enemy->rc, {0, 0, 4});
    EXPECT_EQ(enemy->collapses, 1) << "already down";
    EXPECT_LT(Vector3::Distance(V(*enemy->rc, 1), {0, 0, 2}), 1e-4f);
}

TEST_F(Weapons, GuitarThrowsOnlyAnEnemyItStrikesItself) {
    GameObject* cam = e.CreateGameObject("Camera");
    cam->transform().setPosition({0, 1, 0});
    auto* guitar = e.CreateGameObject("Guitar")->AddComponent<GuitarGun>();
    guitar->mainCamera = Ref<Transform>(&cam->transform());
    DummyEnemy* enemy = MakeEnemy({0, 1, 10});
    DummyEnemy* players = MakeEnemy({-6, 1, 10}, true);
    Frames(1);
    struct Case {
        const char* what;
        Vector3 lookAt;
        int launches;
    };
    const Case cases[] = {
        {"the sky", {0, 50, 1}, 0},
        {"a body part, not the enemy's own collider", {3, 1, 10}, 0},
        {"something on the player's ragdoll", {-6, 1, 10}, 0},
        {"the enemy", {0, 1, 10}, 1},
    };
    for (const Case& c : cases) {
        cam->transform().setRotation(
            Quaternion::LookRotation(c.lookAt - cam->transform().position()));
        const int before = guitar->launches;
        guitar->Shoot();
        EXPECT_EQ(guitar->launches - before, c.launches) << c.what;
    }
    EXPECT_EQ(players->collapses, 0);
    EXPECT_EQ(enemy->collapses, 1);
    // 20 × (unit(camera → enemy) + up)
    EXPECT_LT(Vector3::Distance(V(*enemy->rc, 0), {0, 20, 20}), 1e-3f);
    EXPECT_LT(Vector3::Distance(V(*enemy->rc, 1), {0, 10, 10}), 1e-3f);
    EXPECT_EQ(gm->_GameState, GameState::Player);
}

struct Glove : Weapons {
    BoxingGlove* glove = nullptr;
    BoxingGloveTrigger* trigger = nullptr;

    void SetUp() override {
        Weapons::SetUp();
        GameObject* g = e.CreateGameObject("Glove");
        auto* anim = g->AddComponent<AnimationPlayer>();
        anim->AddState("Idle", Clip("Idle", 1, true));
        anim->AddState("Punch", Clip("Punch", 0.5f, false));
        glove = g->AddComponent<BoxingGlove>();
        glove->animator = Ref<AnimationPlayer>(anim);
        anim->AddEventHandler("PlayIdle", glove, &BoxingGlove::PlayIdle);
        GameObject* zone = e.CreateGameObject("Zone", &g->transform());
        trigger = zone->AddComponent<BoxingGloveTrigger>();
        trigger->_Glove = Ref<BoxingGlove>(glove);
        GameObject* dir = e.CreateGameObject("Dir", &g->transform());
        dir->transform().setRotation(Quaternion::LookRotation({1, 0, 0}));
        trigger->vectorToMove = Ref<Transform>(&dir->transform());
        trigger->power = 12;
        Frames(1);
    }

    Collider& PlayerPart() { return *Ragdoll()->_CharacterParts[1]->GetComponent<Collider>(); }
};

TEST_F(Glove, ARagdollPartEnteringIsPunchedAlongTheGlovesDirection) {
    EXPECT_FALSE(glove->isPunching());
    trigger->OnTriggerEnter(PlayerPart());
    EXPECT_TRUE(glove->isPunching());
    EXPECT_EQ(glove->animator->currentState(), "Punch");
    EXPECT_EQ(gm->_GameState, GameState::Ragdoll) << "the glove does launch the player";
    EXPECT_LT(Vector3::Distance(V(*Ragdoll(), 0), {12, 0, 0}), 1e-4f);
    // Already tumbling, mid-punch: thrown again, the punch is not restarted.
    Ragdoll()->SetPlevisVelocity({}, false);
    trigger->OnTriggerEnter(PlayerPart());
    EXPECT_LT(Vector3::Distance(V(*Ragdoll(), 0), {12, 0, 0}), 1e-4f);
    EXPECT_EQ(trigger->punches, 2);
    glove->PlayIdle();  // the punch clip's end
    EXPECT_FALSE(glove->isPunching());
    EXPECT_EQ(glove->animator->currentState(), "Idle");
}

TEST_F(Glove, NothingButARagdollPartOutsideTheEditorSetsItOff) {
    GameObject* crate = e.CreateGameObject("Crate");
    trigger->OnTriggerEnter(*crate->AddComponent<BoxCollider>());
    EXPECT_FALSE(glove->isPunching());
    DummyEnemy* enemy = MakeEnemy({0, 1, 10});
    gm->ActiveEditor();
    Collider& part = *enemy->rc->_CharacterParts[0]->GetComponent<Collider>();
    trigger->OnTriggerEnter(part);
    EXPECT_FALSE(glove->isPunching());
    EXPECT_EQ(enemy->collapses, 0);
    EXPECT_EQ(trigger->punches, 0);
}

TEST_F(Weapons, PickupGivesItsWeaponToTheMainCharacterOnly) {
    GameObject* gun = e.templates().Create("Gun");
    spawner->weaponTemplates.push_back(Ref<GameObject>(gun));
    auto* pickup = e.CreateGameObject("Pickup")->AddComponent<WeaponSelector>();
    pickup->id = 0;
    pickup->_name = "Gun";
    gm->CopyPlayer();
    Frames(1);
    ASSERT_FALSE(gm->_ClonedPlayers.empty());
    PlayerController* main = gm->_playerController.get();
    PlayerController* clone = gm->_ClonedPlayers[0].get();
    auto* cloneBody = clone->gameObject().AddComponent<CapsuleCollider>();
    pickup->OnTriggerEnter(*cloneBody);
    EXPECT_EQ(main->_WeaponState, PlayerController::WeaponState::none) << "a clone takes nothing";
    EXPECT_EQ(clone->_WeaponState, PlayerController::WeaponState::none);
    pickup->OnTriggerEnter(*main->_RagdollController->_CharacterParts[0]->GetComponent<Collider>());
    EXPECT_EQ(main->_WeaponState, PlayerController::WeaponState::none)
        << "a body part is not the character";
    pickup->OnTriggerEnter(*main->gameObject().AddComponent<CapsuleCollider>());
    EXPECT_EQ(main->_WeaponState, PlayerController::WeaponState::active);
}

}  // namespace
}  // namespace ty::testing
