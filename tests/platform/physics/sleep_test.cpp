// Bodies at rest go to sleep soon, whatever moves beside them, and wake when what
// holds them up goes away.
#include <memory>
#include <vector>

#include "PhysicsFixture.h"

namespace ty::test {
namespace {

using PhysicsSleep = PhysicsFixture;

// Keeps its body turning about the vertical, as a walker keeps its velocity set.
struct KeepSpinning : Behaviour<KeepSpinning> {
    void FixedUpdate() override { GetComponent<Rigidbody>()->setAngularVelocity({0, 3, 0}); }
};

std::shared_ptr<ColliderMesh> CubeMesh(float edge) {
    auto m = std::make_shared<ColliderMesh>();
    const float h = edge * 0.5f;
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back({(i & 1) ? h : -h, (i & 2) ? h : -h, (i & 4) ? h : -h});
    m->indices = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                  2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
    return m;
}

TEST_F(PhysicsSleep, RestingBodySleepsBesideOneThatNeverStops) {
    Floor();
    // 3 cm apart: their boxes (with Bullet's contact margin) overlap, the bodies do not touch.
    Rigidbody* still = Box("still", {0, 0.5f, 0});
    GameObject* ball = engine.CreateGameObject("ball");
    ball->transform().setPosition({1.03f, 0.5f, 0});
    ball->AddComponent<SphereCollider>()->setRadius(0.5f);
    Rigidbody* spinning = ball->AddComponent<Rigidbody>();
    ball->AddComponent<KeepSpinning>();
    Step(200);
    EXPECT_TRUE(still->IsSleeping());
    EXPECT_FALSE(spinning->IsSleeping());
    EXPECT_NEAR(still->transform().position().x, 0.0f, 1e-3f);
    const PhysicsWorld::BodyCounts counts = world.CountDynamicBodies();
    EXPECT_EQ(counts.total, 2);
    EXPECT_EQ(counts.awake, 1);
    EXPECT_EQ(counts.asleep, 1);
}

TEST_F(PhysicsSleep, HeapOfSmallPiecesSleepsWithinTwoSecondsOfLanding) {
    Floor();
    // Debris-sized convex pieces of 4 to 12 cm, dropped onto each other.
    std::vector<Rigidbody*> pieces;
    for (int i = 0; i < 36; ++i) {
        GameObject* g = engine.CreateGameObject("piece");
        const float edge = 0.04f + 0.02f * float(i % 5);
        g->transform().setPosition({0.09f * float(i % 6) - 0.2f, 0.1f + 0.12f * float(i / 6),
                                    0.05f * float(i % 4) - 0.07f});
        g->transform().setRotation(Quaternion::Euler(7.0f * float(i), 13.0f * float(i), 0));
        auto* mc = g->AddComponent<MeshCollider>();
        mc->setConvex(true);
        mc->setSharedMesh(CubeMesh(edge));
        auto* rb = g->AddComponent<Rigidbody>();
        rb->setMass(0.05f * edge * edge * edge / (0.1f * 0.1f * 0.1f));
        pieces.push_back(rb);
    }
    // Rest: from this step on no piece moves faster than 5 cm/s.
    int lastMoving = -1, allAsleep = -1;
    for (int n = 0; n < 1000 && allAsleep < 0; ++n) {
        Step();
        bool moving = false, awake = false;
        for (Rigidbody* rb : pieces) {
            moving = moving || rb->velocity().magnitude() > 0.05f;
            awake = awake || !rb->IsSleeping();
        }
        if (moving) lastMoving = n;
        if (!awake) allAsleep = n;
    }
    ASSERT_GE(allAsleep, 0) << "still awake 10 s after the drop";
    EXPECT_LE(allAsleep - lastMoving, 200);
    EXPECT_EQ(world.CountDynamicBodies().asleep, 36);
}

TEST_F(PhysicsSleep, SleepingBodyReportsNoStayAndNoExit) {
    Floor();
    Rigidbody* rb = Box("box", {0, 0.5f, 0});
    auto* hits = rb->gameObject().AddComponent<HitRecorder>();
    Step(300);
    ASSERT_TRUE(rb->IsSleeping());
    EXPECT_EQ(hits->enter, 1);
    const int stays = hits->stay;
    EXPECT_GT(stays, 0);
    Step(50);
    EXPECT_EQ(hits->stay, stays);
    EXPECT_EQ(hits->exit, 0);
    // Woken, it goes on touching the same floor: stays again, no second enter.
    rb->WakeUp();
    Step(5);
    EXPECT_GT(hits->stay, stays);
    EXPECT_EQ(hits->enter, 1);
    EXPECT_EQ(hits->exit, 0);
}

TEST_F(PhysicsSleep, SleeperWakesWhenItsSupportGoes) {
    enum class Support { StaticCollider, Body };
    Floor();
    for (Support kind : {Support::StaticCollider, Support::Body}) {
        SCOPED_TRACE(kind == Support::Body ? "body" : "static");
        GameObject* support = kind == Support::Body ? &Box("under", {0, 0.5f, 0})->gameObject()
                                                    : StaticBox("shelf", {0, 0.5f, 0}, {1, 1, 1});
        Rigidbody* top = Box("top", {0, 1.25f, 0}, {0.5f, 0.5f, 0.5f});
        Step(300);
        ASSERT_TRUE(top->IsSleeping());
        engine.Destroy(support);
        Step(60);
        EXPECT_FALSE(top->IsSleeping());
        EXPECT_LT(top->transform().position().y, 0.5f);
        engine.Destroy(&top->gameObject());
        Step();
    }
}

}  // namespace
}  // namespace ty::test
