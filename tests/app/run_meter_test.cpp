#include <gtest/gtest.h>

#include "app/RunMeter.h"
#include "platform/core/Core.h"
#include "platform/physics/Physics.h"

namespace ty::app {
namespace {

TEST(RunMeter, ClosesAWindowAtEveryWholeWindowOfRunTime) {
    Engine e;
    PhysicsWorld& world = PhysicsWorld::Get(e);
    GameObject* g = e.CreateGameObject("box");
    g->AddComponent<BoxCollider>();
    g->AddComponent<Rigidbody>();
    RunMeter meter(e, 10.0);
    const double dt = 1.0 / 60.0;
    for (int f = 1; f <= 1500; ++f) {  // 25 s
        e.Frame(dt);
        meter.AfterFrame(f, f * dt, dt);
    }
    const nlohmann::ordered_json w = meter.TakeWindows();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_NEAR(w[0]["until"].get<double>(), 10.0, 1e-6);
    EXPECT_NEAR(w[1]["until"].get<double>(), 20.0, 1e-6);
    EXPECT_GT(w[0]["fps"].get<double>(), 0.0);
    EXPECT_GT(w[1]["physicsStepMs"].get<double>(), 0.0);
    // The box falls for good with no floor: awake at the end of both windows.
    EXPECT_EQ(w[1]["awake"], 1);
    EXPECT_EQ(w[1]["total"], 1);
    EXPECT_EQ(world.stepClock().steps, 2500);
}

}  // namespace
}  // namespace ty::app
