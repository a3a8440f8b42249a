// The launch every weapon ends in, and the members that use it: the guitar's
// hit-scan, the rainbow cat, the boxing glove and the weapon pick-up.
#include "game/weapons/Launch.h"

#include <gtest/gtest.h>

#include "WeaponTargets.h"
#include "game/weapons/BoxingGlove.h"
#include "game/weapons/BoxingGloveTrigger.h"
#include "game/weapons/GuitarGun.h"
#include "game/weapons/NyanCatBullet.h"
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

struct Cats : Weapons {
    // A cat flying nowhere yet: a sensing ball on a weightless body, its sparkles inside.
    NyanCatBullet* MakeCat(Vector3 at) {
        GameObject* g = e.CreateGameObject("Cat");
        g->transform().setPosition(at);
        auto* rb = g->AddComponent<Rigidbody>();
        rb->setMass(0.2f);
        rb->setUseGravity(false);
        auto* ball = g->AddComponent<SphereCollider>();
        ball->setRadius(0.3f);
        ball->setIsTrigger(true);
        auto* cat = g->AddComponent<NyanCatBullet>();
        GameObject* sparkles = e.CreateGameObject("Sparkles", &g->transform());
        e.CreateGameObject("Glitter", &sparkles->transform())->SetActive(false);
        cat->childObj = Ref<GameObject>(sparkles);
        return cat;
    }
    static Collider& ColliderOf(const Ref<CharacterPart>& part) {
        return *part->GetComponent<Collider>();
    }
    // The sparkles a cat left under `on`, or null.
    static GameObject* SparklesOn(Transform& on) {
        Transform* s = on.Find("Sparkles");
        return s ? &s->gameObject() : nullptr;
    }
};

TEST_F(Cats, ACatThrowsTheFirstEnemyPartItTouchesAndPassesEverythingElseBy) {
    DummyEnemy* enemy = MakeEnemy({0, 1, 10});
    DummyEnemy* other = MakeEnemy({0, 1, -10});
    GameObject* crate = e.CreateGameObject("Crate");
    crate->AddComponent<BoxCollider>();
    NyanCatBullet* cat = MakeCat({3, 1, 8});
    Ref<GameObject> catObj(&cat->gameObject());
    Frames(1);
    struct Case {
        const char* what;
        Collider* touched;
        bool launches;
    };
    const Case cases[] = {
        {"a crate", crate->GetComponent<Collider>(), false},
        {"the enemy's own standing collider", enemy->GetComponent<Collider>(), false},
        {"the player's body part", &ColliderOf(Ragdoll()->_CharacterParts[0]), false},
        {"the enemy's body part", &ColliderOf(enemy->rc->_CharacterParts[0]), true},
        {"another enemy's part, once spent", &ColliderOf(other->rc->_CharacterParts[0]), false},
    };
    for (const Case& c : cases) EXPECT_EQ(cat->Touch(*c.touched), c.launches) << c.what;
    EXPECT_EQ(gm->_GameState, GameState::Player) << "the player is never thrown";
    EXPECT_LT(V(*Ragdoll(), 0).magnitude(), 1e-4f);
    EXPECT_EQ(enemy->collapses, 1);
    EXPECT_EQ(other->collapses, 0);
    // 20 × (unit(cat → part) + up): the part is 2 m straight ahead.
    EXPECT_LT(Vector3::Distance(V(*enemy->rc, 0), {0, 20, 20}), 1e-3f);

    Transform& part = enemy->rc->_CharacterParts[0]->transform();
    GameObject* left = SparklesOn(part);
    ASSERT_TRUE(left) << "the sparkles stay on the part it struck";
    EXPECT_TRUE(left->transform().GetChild(0)->gameObject().activeSelf());
    Frames(1);
    EXPECT_FALSE(catObj) << "the cat is gone once it struck";
    Frames(static_cast<int>(NyanCatBullet::kChildSeconds * 60) - 5);
    EXPECT_TRUE(SparklesOn(part));
    Frames(10);
    EXPECT_FALSE(SparklesOn(part)) << "gone five seconds later";
}

TEST_F(Cats, InFlightACatGoesThroughTheWallAndThePlayerAndStrikesTheEnemyOnce) {
    // Along x = 0, y = 1: the player's pelvis at z = 0, a wall at z = 5, then the
    // enemy's first part at z = 10 and its second just behind it.
    DummyEnemy* enemy = MakeEnemy({-3, 1, 10});
    enemy->rc->_CharacterParts[1]->transform().setPosition({0, 1, 10.6f});
    GameObject* wall = e.CreateGameObject("Wall");
    wall->transform().setPosition({0, 1, 5});
    wall->AddComponent<BoxCollider>()->setSize({4, 4, 0.5f});
    NyanCatBullet* cat = MakeCat({0, 1, -2});
    Ref<GameObject> catObj(&cat->gameObject());
    cat->childObj = {};  // no sparkles: the cat flies on after its strike
    Frames(1);
    auto* rb = cat->GetComponent<Rigidbody>();
    rb->AddForce({0, 0, 0.2f * 25.0f}, ForceMode::Impulse);
    while (catObj && rb->position().z < 8.0f) Frames(1);
    ASSERT_TRUE(catObj);
    EXPECT_LT(Vector3::Distance(rb->velocity(), {0, 0, 25}), 1e-3f)
        << "nothing on the way slowed or turned it";
    EXPECT_EQ(gm->_GameState, GameState::Player);
    Frames(30);
    EXPECT_TRUE(cat->isActivated);
    EXPECT_EQ(enemy->collapses, 1);
    EXPECT_EQ(cat->launches, 1) << "the second part it flew through was not struck again";
    EXPECT_GT(V(*enemy->rc, 0).y, 15.0f);
}

}  // namespace
}  // namespace ty::testing
