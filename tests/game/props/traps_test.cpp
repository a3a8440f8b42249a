// Traps on a standing character and on its tumbling ragdoll: what they throw,
// when they refuse, and the spin damper's clamping.
#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "game/props/AngularVelocityReducer.h"
#include "game/props/Bounce.h"
#include "game/props/Knock.h"
#include "game/props/Mine.h"
#include "game/props/Slide.h"
#include "game/props/SpiderWeb.h"
#include "game/props/TrapLaunches.h"
#include "game/props/TriggerAction.h"

namespace ty::testing {
namespace {

struct Traps : GameFixture {
    static constexpr float kDt = 1.0f / 60.0f;

    // Parts small enough not to touch each other, so that only the traps change their speeds.
    void SetUp() override {
        GameFixture::SetUp();
        for (auto& b : Ragdoll()->_Bodies)
            b->GetComponent<BoxCollider>()->setSize({0.2f, 0.2f, 0.2f});
        Frames(1);
    }

    // A static trigger box around `centre`.
    template <class T>
    T* Trap(const char* name, Vector3 centre, Vector3 size) {
        GameObject* g = e.CreateGameObject(name);
        g->transform().setPosition(centre);
        auto* box = g->AddComponent<BoxCollider>();
        box->setSize(size);
        box->setIsTrigger(true);
        return g->AddComponent<T>();
    }
    Rigidbody* Pelvis() { return Ragdoll()->_Bodies[0].get(); }
    Vector3 PelvisPos() { return Ragdoll()->plevis->position(); }
    // Lets the engine go on until `t` seconds of game time have passed.
    void For(float t) { Frames(static_cast<int>(t / kDt + 0.5f)); }
    // The ragdoll's pelvis at rest where it now is, tumbling (gravity is off).
    void Tumble() {
        gm->ActiveRagdoll();
        SetPelvisSpeed(0);  // no launch: the parts keep their places
        Frames(1);
        SetPelvisSpeed(0);
        ASSERT_TRUE(Ragdoll()->isRagdollActived);
    }
    static void Near(Vector3 a, Vector3 b, float tol = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }
};

TEST_F(Traps, MineKnocksTheWalkingPlayerOverAndThrowsItAwayAndUp) {
    LogCapture log;
    // The mine sits a metre behind the standing character's pelvis, its trigger around the feet.
    const Vector3 pelvis = PelvisPos();
    Mine* mine = Trap<Mine>("Mine", pelvis + Vector3{0, 0, -1}, {3, 3, 3});
    mine->force = 10;
    Frames(2);
    ASSERT_EQ(gm->_GameState, GameState::Ragdoll);
    ASSERT_TRUE(mine->isBomb);
    // (away from the mine + up) × force on the pelvis, half of it on the limbs, set at
    // the explosion; the fixture has no gravity, so the speeds are still those.
    const Vector3 dir =
        traps::DirectionOrZero(mine->transform().position(), Ragdoll()->transform().position());
    Near(Pelvis()->velocity(), (dir + Vector3::up()) * 10.0f);
    Near(Ragdoll()->_Bodies[1]->velocity(), (dir + Vector3::up()) * 5.0f);
    EXPECT_EQ(log.Count("AddVelocity"), 0u);
    const auto& launches = TrapLaunches::Ensure(e).launches;
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].trap, "Mine");
    EXPECT_TRUE(launches[0].player);
}

TEST_F(Traps, MineRestsOneSecondBetweenExplosionsAndSaysWhenTheRagdollWasAlreadyDown) {
    Tumble();
    LogCapture log;
    Mine* mine = Trap<Mine>("Mine", PelvisPos() + Vector3{0, -1, 0}, {0.1f, 0.1f, 0.1f});
    Frames(1);
    Collider* pelvis = Ragdoll()->plevis->gameObject().GetComponent<Collider>();
    auto throws = [&] { return TrapLaunches::Ensure(e).launches.size(); };
    mine->OnTriggerEnter(*pelvis);
    EXPECT_EQ(throws(), 1u);
    EXPECT_EQ(log.Count("AddVelocity"), 1u);  // it was tumbling before the blast
    // Spent: a second step in, just short of a second later, changes nothing.
    SetPelvisSpeed(0);
    For(Mine::kRearmSeconds - 0.1f);
    mine->OnTriggerEnter(*pelvis);
    EXPECT_EQ(throws(), 1u);
    Near(Pelvis()->velocity(), Vector3::zero());
    // Re-armed once the second is up, and still there (not hidden).
    For(0.2f);
    EXPECT_FALSE(mine->isBomb);
    mine->OnTriggerEnter(*pelvis);
    EXPECT_EQ(throws(), 2u);
    EXPECT_TRUE(mine->gameObject().activeSelf());
}

TEST_F(Traps, AHidingMineIsGoneOnceItsSecondIsUp) {
    Tumble();
    Mine* mine = Trap<Mine>("Mine", PelvisPos(), {0.1f, 0.1f, 0.1f});
    mine->isHide = true;
    int fired = 0;
    mine->_eventAtDestroy.AddListener([&] { ++fired; });
    Frames(1);
    mine->OnTriggerEnter(*Ragdoll()->plevis->gameObject().GetComponent<Collider>());
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(mine->gameObject().activeSelf());
    For(1.1f);
    EXPECT_FALSE(mine->gameObject().activeSelf());
}

TEST_F(Traps, NoTrapReactsWhileEditing) {
    Tumble();
    // The state alone decides: the same tumbling body, with the game in Editor.
    gm->_GameState = GameState::Editor;
    Collider* pelvis = Ragdoll()->plevis->gameObject().GetComponent<Collider>();
    Mine* mine = Trap<Mine>("Mine", PelvisPos(), {0.1f, 0.1f, 0.1f});
    Bounce* pad = Trap<Bounce>("Pad", PelvisPos(), {0.1f, 0.1f, 0.1f});
    SpiderWeb* web = Trap<SpiderWeb>("Web", PelvisPos(), {0.1f, 0.1f, 0.1f});
    TriggerAction* action = Trap<TriggerAction>("Action", PelvisPos(), {0.1f, 0.1f, 0.1f});
    int fired = 0;
    action->_Event.AddListener([&] { ++fired; });
    Frames(1);
    for (Component* c : std::initializer_list<Component*>{mine, pad, web, action})
        c->OnTriggerEnter(*pelvis);
    EXPECT_FALSE(mine->isBomb);
    EXPECT_FALSE(Pelvis()->isKinematic());
    EXPECT_EQ(fired, 0);
    Near(Pelvis()->velocity(), Vector3::zero());
    // Back in play, the same entries act.
    gm->_GameState = GameState::Ragdoll;
    for (Component* c : std::initializer_list<Component*>{pad, web, action})
        c->OnTriggerEnter(*pelvis);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(Pelvis()->isKinematic());
}

TEST_F(Traps, APadLeavesAStandingCharacterStandingUnlessItKnocksItOver) {
    for (bool knock : {false, true}) {
        SCOPED_TRACE(knock ? "isActiveRagdoll" : "plain pad");
        gm->ActivePlayer();
        Frames(1);
        Bounce* pad = Trap<Bounce>("Pad", PelvisPos(), {0.1f, 0.1f, 0.1f});
        pad->power = 8;
        pad->isActiveRagdoll = knock;
        pad->OnTriggerEnter(*Ragdoll()->plevis->gameObject().GetComponent<Collider>());
        EXPECT_EQ(gm->_GameState, knock ? GameState::Ragdoll : GameState::Player);
        Near(Pelvis()->velocity(), knock ? Vector3{0, 8, 0} : Vector3::zero());
        e.Destroy(&pad->gameObject());
        Frames(1);
    }
}

TEST_F(Traps, APadThrowsAlongItsUpAxisOrAwayFromItsCentre) {
    Tumble();
    const Vector3 p = PelvisPos();
    const Quaternion tilted = Quaternion::Euler(0, 0, 90);  // up points to -x
    struct Case {
        const char* name;
        bool atPlayer;
        Vector3 padAt;
        Vector3 want;
    } cases[] = {
        {"up axis of a tilted pad", false, p + Vector3{0, -1, 0}, tilted * Vector3::up() * 6.0f},
        {"away from a pad beside it", true, p + Vector3{0, 0, 2}, Vector3{0, 0, -6}},
        {"on the pad's centre: no direction", true, p, Vector3::zero()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPelvisSpeed(0);
        Bounce* pad = Trap<Bounce>("Pad", c.padAt, {0.1f, 0.1f, 0.1f});
        pad->transform().setRotation(tilted);
        pad->power = 6;
        pad->AtPlayerPosition = c.atPlayer;
        pad->OnTriggerEnter(*Ragdoll()->plevis->gameObject().GetComponent<Collider>());
        Near(Pelvis()->velocity(), c.want);
        Near(Ragdoll()->_Bodies[2]->velocity(), c.want * 0.5f);
        e.Destroy(&pad->gameObject());
    }
}

// A slide under the whole body, or under its pelvis only, for a number of physics steps.
TEST_F(Traps, ASlidePushesOnceForEveryPartInsideIt) {
    Tumble();
    auto gain = [&](Vector3 size) {
        SetPelvisSpeed(0);
        Slide* slide =
            Trap<Slide>("Slide", PelvisPos() + Vector3{0, size.y * 0.5f - 0.5f, 0}, size);
        slide->power = 2;
        Frames(5, 0.01);  // one physics step a frame; the body is inside by now
        const float from = Pelvis()->velocity().z;
        Frames(20, 0.01);
        const float v = Pelvis()->velocity().z - from;
        e.Destroy(&slide->gameObject());
        Frames(1);
        return v;
    };
    // The parts are stacked 0.4 m apart: a short box holds only the pelvis, a tall one all three.
    const float one = gain({2, 0.7f, 2});
    const float three = gain({2, 3.0f, 2});
    EXPECT_NEAR(one, 20 * 0.01f * 2, 1e-3f);  // 20 steps at 2 m/s²
    EXPECT_NEAR(three / one, 3.0f, 0.05f);
    const auto& rides = TrapLaunches::Ensure(e).launches;
    ASSERT_EQ(rides.size(), 2u);  // one entry per ride, not per step
    EXPECT_GT(rides[1].pushes, rides[0].pushes);
}

TEST_F(Traps, CancellingSpinAboutAnAxisClampsThePercentage) {
    GameObject* g = e.CreateGameObject("Wheel");
    auto* rb = g->AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setAngularDrag(0);
    auto* reducer = g->AddComponent<AngularVelocityReducer>();
    Frames(1);
    const Vector3 w{2, 3, -4};
    struct Case {
        float percentage;
        Vector3 axis;
        Vector3 want;
    } cases[] = {
        {2.0f, {0, 1, 0}, {2, 0, -4}},   // clamped to 1: the whole spin about y, no more
        {-1.0f, {0, 1, 0}, w},           // clamped to 0: nothing
        {0.5f, {0, 0, 10}, {2, 3, -2}},  // the axis's length does not matter
        {1.0f, {1, 1, 0}, {-0.5f, 0.5f, -4}},
        {1.0f, {0, 0, 0}, w},  // no axis: nothing to take away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percentage);
        rb->setAngularVelocity(w);
        reducer->CancelLocalAxisAngularSpeed(c.percentage, c.axis);
        Near(rb->angularVelocity(), c.want);
    }
    // The local axes follow the body: turned 90° about z, its right axis is world y.
    rb->setAngularVelocity(Vector3::zero());
    g->transform().setRotation(Quaternion::Euler(0, 0, 90));
    Frames(1);
    rb->setAngularVelocity(w);
    reducer->cancelAngularSpeed_local_X(1);
    Near(rb->angularVelocity(), {2, 0, -4});
}

TEST_F(Traps, ASpinDamperWithoutABodySaysSo) {
    LogCapture log;
    auto* reducer = e.CreateGameObject("Bare")->AddComponent<AngularVelocityReducer>();
    Frames(1);
    reducer->CancelLocalAxisAngularSpeed(1, {0, 1, 0});
    EXPECT_EQ(log.Count("no Rigidbody assigned or found"), 1u);
}

}  // namespace
}  // namespace ty::testing
