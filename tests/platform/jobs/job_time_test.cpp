#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/core/FrameStats.h"
#include "platform/jobs/JobSystem.h"

namespace ty {
namespace {

using namespace std::chrono_literals;

// Sleeps and adds the time it actually took to `total`.
void TimedSleep(std::chrono::milliseconds d, std::atomic<int64_t>& total) {
    const int64_t start = NowNanoseconds();
    std::this_thread::sleep_for(d);
    total += NowNanoseconds() - start;
}

TEST(JobTime, AJobCompletedInsideAnotherIsCountedOnce) {
    JobSystem pool(0);  // nothing runs until Complete: both jobs run on this thread
    std::atomic<int64_t> inner{0};
    const int64_t threadBefore = ThreadJobNanoseconds();
    JobHandle outer =
        pool.Schedule([&] { pool.Schedule([&] { TimedSleep(30ms, inner); }).Complete(); });
    outer.Complete();
    const int64_t busy = pool.BusyNanoseconds();
    EXPECT_GE(busy, inner.load());
    EXPECT_LT(busy, inner.load() * 3 / 2);  // counted twice it would be about 2x
    EXPECT_EQ(ThreadJobNanoseconds() - threadBefore, busy);
}

TEST(JobTime, AStageTimingLeavesOutTheJobsItRan) {
    JobSystem pool(0);
    std::atomic<int64_t> slept{0};
    TimingSeries stage;
    {
        ScopedTiming timing(stage);
        pool.Schedule([&] { TimedSleep(30ms, slept); }).Complete();
    }
    EXPECT_GE(pool.BusyNanoseconds(), slept.load());
    EXPECT_LT(stage.Summary().max, 0.5 * double(slept.load()) / 1e6);
}

TEST(JobTime, WorkerParallelForAndInlineRunsAllAddUp) {
    JobSystem pool(2);
    std::atomic<int64_t> slept{0};
    std::vector<JobHandle> handles;
    for (int i = 0; i < 4; ++i) handles.push_back(pool.Schedule([&] { TimedSleep(5ms, slept); }));
    pool.ScheduleParallelFor(4, 1, [&](int) { TimedSleep(5ms, slept); }).Complete();
    for (auto& h : handles) h.Complete();
    EXPECT_GE(pool.BusyNanoseconds(), slept.load());

    pool.SetRunInline(true);
    const int64_t before = pool.BusyNanoseconds();
    std::atomic<int64_t> inlineSlept{0};
    pool.Schedule([&] { TimedSleep(5ms, inlineSlept); });
    pool.ScheduleParallelFor(2, 1, [&](int) { TimedSleep(5ms, inlineSlept); });
    pool.SetRunInline(false);
    EXPECT_GE(pool.BusyNanoseconds() - before, inlineSlept.load());
}

}  // namespace
}  // namespace ty
