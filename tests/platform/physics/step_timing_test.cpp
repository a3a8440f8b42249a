#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/core/FrameStats.h"
#include "platform/physics/PhysicsWorld.h"

using namespace ty;

TEST(FrameStats, EngineRecordsEachFrameEachStepAndTheJobClockPerFrame) {
    Engine e;
    PhysicsWorld::Get(e);
    e.time().fixedDeltaTime = 0.01f;
    int64_t jobClock = 7'000'000;  // work done before the first frame belongs to no frame
    e.frameStats().SetJobClock([&] { return jobClock; });
    e.Frame(0.025);  // two steps
    jobClock += 3'000'000;
    e.Frame(0.025);  // three steps: the clock has caught up on the half step
    e.Frame(0.0);    // none
    const FrameStats& s = e.frameStats();
    EXPECT_EQ(s.frame.count(), 3);
    EXPECT_EQ(s.physicsStep.count(), 5);
    EXPECT_EQ(s.voxelMain.count(), 3);
    const TimingSummary jobs = s.jobs.Summary();
    EXPECT_EQ(jobs.count, 3);
    EXPECT_DOUBLE_EQ(jobs.max, 3.0);
    EXPECT_DOUBLE_EQ(jobs.mean, 1.0);
}
