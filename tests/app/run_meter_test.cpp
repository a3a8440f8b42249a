#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

#include "app/RunMeter.h"
#include "platform/core/Core.h"
#include "platform/physics/Physics.h"

namespace ty::app {
namespace {

// The sanitizers bring their own allocator, whose blocks the heap figures do not see.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kAllocatorReportsHeap = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kAllocatorReportsHeap = false;
#else
constexpr bool kAllocatorReportsHeap = true;
#endif
#else
constexpr bool kAllocatorReportsHeap = true;
#endif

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

// A watcher reads each window from the lines file as soon as it closes, with the
// process's memory beside the frame rate.
TEST(RunMeter, WritesEachWindowAsALineWhenItCloses) {
    const std::string path =
        ::testing::TempDir() + "run_meter_lines_" + std::to_string(getpid()) + ".jsonl";
    Engine e;
    RunMeter meter(e, 1.0, MeterClock::Run, path);
    ASSERT_TRUE(meter.linesOk());
    const double dt = 0.25;
    auto lines = [&] {
        std::ifstream in(path);
        std::vector<nlohmann::json> got;
        for (std::string l; std::getline(in, l);) got.push_back(nlohmann::json::parse(l));
        return got;
    };
    for (int f = 1; f <= 7; ++f) {
        e.Frame(dt);
        meter.AfterFrame(f, f * dt, dt);
        EXPECT_EQ(lines().size(), size_t(f / 4)) << "after frame " << f;
    }
    const std::vector<nlohmann::json> got = lines();
    ASSERT_EQ(got.size(), 1u);
    const nlohmann::ordered_json w = meter.TakeWindows();
    EXPECT_EQ(got[0]["until"], w[0]["until"]);
    EXPECT_GT(got[0]["residentMb"].get<double>(), 1.0);
    if (kAllocatorReportsHeap) EXPECT_GT(got[0]["heapInUseMb"].get<double>(), 0.0);
    EXPECT_GE(got[0]["heapHeldMb"].get<double>(), got[0]["heapInUseMb"].get<double>());
    std::remove(path.c_str());
}

// A long watched run counts its windows in wall time, however slow its frames are.
TEST(RunMeter, AWallClockMeterClosesAWindowOnceItsTimeHasPassed) {
    Engine e;
    RunMeter meter(e, 0.05, MeterClock::Wall);
    meter.AfterFrame(1, 100.0, 100.0);
    EXPECT_TRUE(meter.TakeWindows().empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    meter.AfterFrame(2, 200.0, 100.0);
    const nlohmann::ordered_json w = meter.TakeWindows();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_GE(w[0]["wallSeconds"].get<double>(), 0.05);
    EXPECT_EQ(w[0]["until"], 200.0);
}

TEST(RunMeter, SaysWhenItsLinesFileCannotBeOpened) {
    Engine e;
    EXPECT_FALSE(RunMeter(e, 1.0, MeterClock::Wall, "/nonexistent-dir/meter.jsonl").linesOk());
    EXPECT_TRUE(RunMeter(e, 1.0).linesOk());
}

}  // namespace
}  // namespace ty::app
