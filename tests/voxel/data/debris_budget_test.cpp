// The debris budget of the voxel manager: what it reads from the settings, which
// pieces it sends away and when, and what happens to them and around them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/io/SettingsStore.h"
#include "platform/physics/Physics.h"
#include "voxel/data/VoxelManager.h"

namespace ty {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(DebrisBudgetSetting, StoredValuesOutsideTheRangeOrOfAnotherTypeGiveTheDefault) {
    struct Case {
        const char* what;
        void (*store)(SettingsStore&);
        int expected;
        bool warns;
    };
    const Case cases[] = {
        {"absent", [](SettingsStore&) {}, DebrisBudget::kDefault, false},
        {"in range", [](SettingsStore& s) { s.SetInt("DebrisBudget", 40); }, 40, false},
        {"lowest", [](SettingsStore& s) { s.SetInt("DebrisBudget", DebrisBudget::kMin); },
         DebrisBudget::kMin, false},
        {"highest", [](SettingsStore& s) { s.SetInt("DebrisBudget", DebrisBudget::kMax); },
         DebrisBudget::kMax, false},
        {"too low", [](SettingsStore& s) { s.SetInt("DebrisBudget", DebrisBudget::kMin - 1); },
         DebrisBudget::kDefault, true},
        {"too high", [](SettingsStore& s) { s.SetInt("DebrisBudget", DebrisBudget::kMax + 1); },
         DebrisBudget::kDefault, true},
        {"negative", [](SettingsStore& s) { s.SetInt("DebrisBudget", -5); }, DebrisBudget::kDefault,
         true},
        {"text", [](SettingsStore& s) { s.SetString("DebrisBudget", "lots"); },
         DebrisBudget::kDefault, true},
        {"float", [](SettingsStore& s) { s.SetFloat("DebrisBudget", 40.0f); },
         DebrisBudget::kDefault, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsStore store;
        c.store(store);
        LogCapture cap;
        EXPECT_EQ(DebrisBudget::FromSettings(&store), c.expected);
        EXPECT_EQ(cap.Contains("DebrisBudget"), c.warns);
    }
    EXPECT_EQ(DebrisBudget::FromSettings(nullptr), DebrisBudget::kDefault);
}

// A floor, a manager and two piece templates: a loose box, and a bodiless marker.
struct BudgetWorld : ::testing::Test {
    Engine e;
    PhysicsWorld& world = PhysicsWorld::Get(e);
    GameObject* box = nullptr;
    GameObject* marker = nullptr;
    VoxelManager* manager = nullptr;

    void SetUp() override {
        GameObject* floor = e.CreateGameObject("floor");
        floor->transform().setPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->setSize({40, 1, 40});
        box = e.templates().Create("Box");
        box->AddComponent<BoxCollider>()->setSize({0.4f, 0.4f, 0.4f});
        box->AddComponent<Rigidbody>();
        marker = e.templates().Create("Marker");
        GameObject* m = e.CreateGameObject("Voxels");
        m->SetActive(false);
        manager = m->AddComponent<VoxelManager>();
        manager->fragmentPools = {{Ref<GameObject>(box), 2}};
        m->SetActive(true);
    }
    GameObject* Spawn(GameObject* tmpl, Vector3 at) {
        return manager->SpawnPooled(*tmpl, at, Quaternion::identity());
    }
    void Seconds(float s) {
        for (int i = 0; i < int(s / kFrame + 0.5f); ++i) e.Frame(kFrame);
    }
};

TEST_F(BudgetWorld, OldestRestingPiecesShrinkAwayPastTheBudget) {
    manager->debris.budget = 3;
    std::vector<Ref<GameObject>> pieces;
    for (int i = 0; i < 5; ++i) pieces.emplace_back(Spawn(marker, {float(i), 0, 0}));
    e.Frame(kFrame);
    EXPECT_EQ(manager->debris.Count(), 3);
    EXPECT_EQ(manager->debris.ShrinkingCount(), 2);
    Seconds(DebrisBudget::kShrinkSeconds * 0.5f);
    const float half = pieces[0]->transform().localScale().x;
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 0.8f);
    EXPECT_EQ(pieces[2]->transform().localScale(), Vector3(1, 1, 1));
    Seconds(DebrisBudget::kShrinkSeconds);
    EXPECT_FALSE(pieces[0] || pieces[1]);
    EXPECT_TRUE(pieces[2] && pieces[3] && pieces[4]);
    EXPECT_EQ(manager->debris.ShrinkingCount(), 0);
    EXPECT_EQ(manager->debris.sentAway, 2);
}

TEST_F(BudgetWorld, MovingPiecesWaitUntilTheyRestUnlessFarPastTheBudget) {
    manager->debris.budget = 2;
    // Five boxes falling from high up: all moving, one more than twice the budget.
    std::vector<Ref<GameObject>> pieces;
    for (int i = 0; i < 5; ++i) pieces.emplace_back(Spawn(box, {float(i), 6, 0}));
    e.Frame(kFrame);
    EXPECT_EQ(manager->debris.ShrinkingCount(), 1);
    Seconds(0.8f);  // still falling: nothing more goes
    EXPECT_FALSE(pieces[0]);
    EXPECT_EQ(manager->debris.Count(), 4);
    EXPECT_EQ(manager->debris.ShrinkingCount(), 0);
    Seconds(4.0f);  // landed and asleep: the oldest two go
    EXPECT_EQ(manager->debris.Count(), 2);
    EXPECT_FALSE(pieces[1] || pieces[2]);
    EXPECT_TRUE(pieces[3] && pieces[4]);
}

TEST_F(BudgetWorld, TrimBringsMovingPiecesDownToTheBudgetAtOnce) {
    manager->debris.budget = 2;
    std::vector<Ref<GameObject>> pieces;
    for (int i = 0; i < 4; ++i) pieces.emplace_back(Spawn(box, {float(i), 6, 0}));
    manager->debris.Trim();
    EXPECT_EQ(manager->debris.Count(), 2);
    EXPECT_EQ(manager->debris.ShrinkingCount(), 2);
    // Shrinking pieces are out of the physics at once.
    EXPECT_FALSE(pieces[0]->GetComponent<Rigidbody>()->enabled());
    EXPECT_FALSE(pieces[0]->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(pieces[2]->GetComponent<Rigidbody>()->enabled());
}

TEST_F(BudgetWorld, ReturnedPieceLeavesAFreshCopyInItsPool) {
    GameObject* a = Spawn(box, {0, 1, 0});
    Spawn(box, {1, 1, 0});
    ASSERT_EQ(manager->PooledCount(*box), 0);
    Ref<GameObject> gone(a);
    manager->ReturnToPool(*a, box);
    EXPECT_EQ(manager->PooledCount(*box), 1);
    e.Frame(kFrame);
    EXPECT_FALSE(gone);
    // A template without a pool just goes.
    Ref<GameObject> m(Spawn(marker, {0, 0, 0}));
    manager->ReturnToPool(*m, marker);
    e.Frame(kFrame);
    EXPECT_FALSE(m);
    EXPECT_EQ(manager->PooledCount(*marker), 0);
}

TEST_F(BudgetWorld, WhatRestsOnAShrinkingPieceFalls) {
    manager->debris.budget = 2;
    Spawn(box, {0, 0.2f, 0});
    Rigidbody* top = Spawn(box, {0, 0.6f, 0})->GetComponent<Rigidbody>();
    Seconds(2.5f);
    ASSERT_TRUE(top->IsSleeping());
    ASSERT_NEAR(top->transform().position().y, 0.6f, 0.02f);
    manager->debris.budget = 1;  // the lower box is the older one
    Seconds(1.0f);
    EXPECT_EQ(manager->debris.Count(), 1);
    EXPECT_NEAR(top->transform().position().y, 0.2f, 0.02f);
}

// Spins its body about the vertical every step: awake, going nowhere.
struct Buzz : Behaviour<Buzz> {
    Vector3 velocity;
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody>();
        rb->setAngularVelocity({0, 4, 0});
        if (velocity.sqrMagnitude() > 0) rb->setVelocity(velocity);
    }
};

TEST_F(BudgetWorld, PieceBuzzingInPlaceGoesButATravellingOneStays) {
    Ref<GameObject> buzzing(Spawn(box, {0, 0.2f, 0}));
    buzzing->AddComponent<Buzz>();
    Ref<GameObject> travelling(Spawn(box, {2, 0.2f, 0}));
    travelling->AddComponent<Buzz>()->velocity = {0.3f, 0, 0};
    Seconds(DebrisBudget::kRestlessSeconds - 1.0f);
    EXPECT_EQ(manager->debris.sentAway, 0);
    Seconds(2.0f + DebrisBudget::kShrinkSeconds);
    EXPECT_FALSE(buzzing);
    EXPECT_TRUE(travelling);
    EXPECT_EQ(manager->debris.sentAwayRestless, 1);
}

}  // namespace
}  // namespace ty
