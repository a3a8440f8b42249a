// Enemies on a flat yard with the real templates: standing still, the fall
// timer, what knocks them over in which state, and standing up again.
#include "content/Enemies.h"

#include <gtest/gtest.h>

#include "FlatYard.h"
#include "content/EditorCatalogue.h"
#include "content/GameLayers.h"
#include "content/SceneKit.h"
#include "game/editor/EditorController.h"
#include "game/editor/SpawnedObjects.h"
#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/RagdollController.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ty::testing {
namespace {

// Carries its kinematic body up at 0.3 m/s, one bit every physics step.
struct Lift : Behaviour<Lift> {
    void FixedUpdate() override {
        transform().setPosition(transform().position() + Vector3{0, 0.3f * time().deltaTime, 0});
    }
};

struct Enemies : FlatYard {
    // Enemy `id` placed with its foot on `spot`, started (it stands up before its first frame).
    Enemy* Place(Vector3 spot, int id = 1) {
        GameObject* t = EditorController::instance->FindTemplate(id, 1);
        EXPECT_NE(t, nullptr);
        GameObject* holder = e.Instantiate(*t, spot, Quaternion::identity());
        Enemy* enemy = holder->GetComponentInChildren<Enemy>();
        Frames(1);
        return enemy;
    }
    static RagdollController& Bones(Enemy& en) { return *en._RagdollController; }
    static Vector3 Pelvis(Enemy& en) { return Bones(en).plevis->position(); }
    // A loose body part of nobody's dropped through the enemy's volume, from above its head.
    GameObject* DropPart(Enemy& en) {
        GameObject* part = e.CreateGameObject("Stray part");
        part->tag = "RagdollPart";
        part->transform().setPosition(en.transform().position() + Vector3{0, 2.3f, 0});
        part->AddComponent<Rigidbody>()->setVelocity({0, -4, 0});
        part->AddComponent<BoxCollider>()->setSize({0.2f, 0.2f, 0.2f});
        return part;
    }
};

TEST_F(Enemies, TheCatalogueOffersTwoLooksOfTheirOwnThatStandStillOnTheGround) {
    std::vector<const content::CatalogueEntry*> enemies;
    const auto catalogue = content::EditorCatalogue(e);
    for (const auto& c : catalogue)
        if (c.type == 1) enemies.push_back(&c);
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[0]->id, 1);
    EXPECT_EQ(enemies[1]->id, 2);
    LogCapture cap;
    Place({-3, 0, 4}, 1);
    Enemy* en = Place({3, 0, 4}, 2);
    const int bonesLayer = content::GameLayer(e, "EnemyRagdoll");
    for (auto& b : Bones(*en)._Bodies) {
        EXPECT_TRUE(b->isKinematic());
        EXPECT_EQ(b->gameObject().layer, bonesLayer);
    }
    EXPECT_FALSE(Bones(*en).isPlayer);
    EXPECT_FALSE(en->_myRB->isKinematic());
    ASSERT_EQ(SpawnedObjects::instance->_Enemies.size(), 2u);
    // Its own bones inside it neither push it about nor knock it over, and resting
    // on the ground is no fall.
    Frames(300);
    EXPECT_FALSE(en->isRagdollActive);
    EXPECT_LT((en->transform().position() - Vector3{3, 0, 4}).magnitude(), 0.01f);
    EXPECT_NEAR(Pelvis(*en).y, 0.95f, 0.02f);
    EXPECT_FALSE(cap.Contains("does not exist")) << "the ty_assets target writes the bodies";
}

// Driven straight, without gravity: the body's vertical speed each frame, in steps of
// 1/64 s (exact in binary, so 0.7 s is crossed at a known frame).
TEST_F(Enemies, TheFallTimerCountsOnlyUninterruptedDownwardMotion) {
    struct Step {
        float vy;
        int frames;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int fallsAtFrame;  // 0: never
    };
    const Case cases[] = {
        // 44 frames are 0.6875 s; the 45th reaches 0.703 s.
        {"falling", {{-3, 60}}, 45},
        {"rising", {{2, 120}}, 0},
        // What the contact solver leaves on a body resting on some grounds.
        {"resting, with the solver's residue", {{-3e-6f, 120}}, 0},
        {"slowly sinking is still moving down", {{-0.02f, 60}}, 45},
        {"bouncing restarts the count", {{-3, 40}, {2, 1}, {-3, 40}, {2, 1}, {-3, 44}}, 0},
        {"a bounce then a long fall", {{-3, 40}, {2, 1}, {-3, 60}}, 41 + 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy* en = Place({0, 60, 10});   // far above the ground
        en->_myRB->setUseGravity(false);  // the speed read is the speed set
        // Its first frame was already spent falling: a moment upwards starts the count afresh.
        en->_myRB->setVelocity({0, 2, 0});
        e.Frame(1.0 / 64);
        ASSERT_EQ(en->timerFall, 0.0f);
        int frame = 0, fellAt = 0;
        for (const Step& s : c.steps)
            for (int i = 0; i < s.frames; ++i) {
                en->_myRB->setVelocity({0, s.vy, 0});
                e.Frame(1.0 / 64);
                ++frame;
                if (!fellAt && en->isRagdollActive) fellAt = frame;
            }
        EXPECT_EQ(fellAt, c.fallsAtFrame);
        e.Destroy(&en->transform().parent()->gameObject());
        Frames(1);
    }
}

TEST_F(Enemies, OnARisingPlatformItNeverFallsOffARidgeItCollapses) {
    GameObject* lift = content::Block(e, "Lift", {0, 0.25f, 6}, {2, 0.5f, 2}, Color::white());
    lift->AddComponent<Rigidbody>()->setIsKinematic(true);
    Enemy* riding = Place({0, 0.5f, 6});
    LogCapture cap;
    lift->AddComponent<Lift>();
    Frames(240);
    EXPECT_FALSE(riding->isRagdollActive);
    EXPECT_GT(riding->transform().position().y, 1.5f) << "carried up";
    EXPECT_FALSE(cap.Contains("ENEMY FALL"));
    // Pushed off the top, it falls 1.7 m: a little over 0.5 s, then it lands. Too
    // short for a collapse.
    riding->_myRB->setVelocity({3, 0, 0});
    Frames(120);
    EXPECT_FALSE(riding->isRagdollActive);
    // From higher up it goes down.
    riding->transform().setPosition({6, 4, 6});
    Frames(60);
    EXPECT_TRUE(riding->isRagdollActive);
    EXPECT_TRUE(cap.Contains("ENEMY FALL"));
    EXPECT_EQ(Bones(*riding)._Bodies[0]->gameObject().layer, content::GameLayer(e, "Default"));
    EXPECT_FALSE(Bones(*riding)._Bodies[0]->isKinematic());
}

TEST_F(Enemies, InTheEditorNothingKnocksItAndItDoesNotFall) {
    Enemy* inAir = Place({-3, 5, 5});  // 0.7 s of falling take it 2.4 m down
    Enemy* onGround = Place({3, 0, 5});
    gm().ActiveEditor();
    Frames(1);
    EXPECT_TRUE(inAir->_myRB->isKinematic());
    DropPart(*onGround);
    Frames(120);
    for (Enemy* en : {inAir, onGround}) {
        EXPECT_FALSE(en->isRagdollActive);
        EXPECT_EQ(en->transform().localPosition(), Vector3{});
    }
    EXPECT_NEAR(inAir->transform().position().y, 5.0f, 1e-4f);
    // Play: the one in the air falls and collapses 0.7 s later.
    LogCapture cap;
    gm().ActivePlayer();
    Frames(30);
    EXPECT_FALSE(inAir->isRagdollActive);
    EXPECT_LT(inAir->transform().position().y, 4.0f);
    Frames(30);
    EXPECT_TRUE(inAir->isRagdollActive);
    EXPECT_TRUE(cap.Contains("ENEMY FALL"));
    EXPECT_FALSE(onGround->isRagdollActive);
}

TEST_F(Enemies, ATumblingPartKnocksItOverOnlyInTheRagdollState) {
    Enemy* en = Place({0, 0, 6});
    DropPart(*en);
    Frames(60);
    EXPECT_FALSE(en->isRagdollActive) << "a part in play with a character standing";
    gm().ActiveRagdoll();
    DropPart(*en);
    Frames(30);
    ASSERT_TRUE(en->isRagdollActive);
    // No push: it falls where it stood.
    Frames(90);
    const Vector3 p = Pelvis(*en);
    EXPECT_LT(p.y, 0.6f);
    EXPECT_LT(Vector2(p.x, p.z - 6).magnitude(), 1.0f);
}

TEST_F(Enemies, WalkingIntoItDoesNothingAKickSendsItAlongTheFacing) {
    // Just out of the character's reach, ahead of it (the spawn faces +z).
    Enemy* en = Place({0, 0, 1.2f});
    input->InjectKey(Key::W, true);
    Frames(40);
    input->InjectKey(Key::W, false);
    Frames(20);
    EXPECT_FALSE(en->isRagdollActive) << "shoved, it stays up";
    EXPECT_GT(en->transform().position().z, 1.5f) << "the character walked into it";
    // Both back on their spots, the character kicks.
    gm().ActivePlayer();
    Frames(2);
    const float z0 = Pelvis(*en).z;
    EXPECT_NEAR(z0, 1.2f, 0.01f);
    gm().KickPlayer();
    Frames(60);
    ASSERT_TRUE(en->isRagdollActive);
    EXPECT_GT(Pelvis(*en).z - z0, 1.0f) << "sent flying forward";
    EXPECT_LT(std::abs(Pelvis(*en).x), 1.0f);
}

TEST_F(Enemies, EnteringPlayAgainStandsEveryEnemyUpOnItsSpotWhateverHappened) {
    Enemy* pushed = Place({-2, 0, 6});
    Enemy* thrown = Place({2, 0, 6});
    // Every bone's pose as it stands, to hold the stood-up one against.
    std::vector<std::pair<Vector3, Quaternion>> standing;
    for (auto& b : Bones(*thrown)._Bodies)
        standing.push_back({b->transform().localPosition(), b->transform().localRotation()});
    pushed->_myRB->setVelocity({0, 0, 4});  // slid away from its spot
    thrown->ActiveRagdollMine();            // a trap's way in: it sets the speed itself
    Bones(*thrown).SetPlevisVelocity({6, 8, 0}, false);
    Frames(120);
    EXPECT_GT(pushed->transform().localPosition().magnitude(), 0.5f);
    EXPECT_GT((Pelvis(*thrown) - Vector3{2, 0.95f, 6}).magnitude(), 1.0f);

    gm().ActivePlayer();
    Frames(2);
    const int bonesLayer = content::GameLayer(e, "EnemyRagdoll");
    for (Enemy* en : {pushed, thrown}) {
        EXPECT_FALSE(en->isRagdollActive);
        EXPECT_LT(en->transform().localPosition().magnitude(), 0.01f);
        EXPECT_FALSE(en->_myRB->isKinematic());
        for (auto& c : en->_Colliders) EXPECT_TRUE(c->enabled());
        EXPECT_TRUE(en->animator->enabled());
        for (auto& b : Bones(*en)._Bodies) {
            EXPECT_TRUE(b->isKinematic());
            EXPECT_EQ(b->gameObject().layer, bonesLayer);
        }
    }
    for (size_t i = 0; i < standing.size(); ++i) {
        const Transform& t = Bones(*thrown)._Bodies[i]->transform();
        SCOPED_TRACE(t.gameObject().name);
        EXPECT_LT((t.localPosition() - standing[i].first).magnitude(), 0.02f);
        EXPECT_LT(Quaternion::Angle(t.localRotation(), standing[i].second), 5.0f);
    }
    Frames(120);
    EXPECT_FALSE(thrown->isRagdollActive) << "it stays up";
}

}  // namespace
}  // namespace ty::testing
