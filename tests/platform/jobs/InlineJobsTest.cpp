#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/jobs/JobSystem.h"

using namespace ty;

TEST(InlineJobs, RunAtScheduleOnTheCallingThreadAfterTheirDependency) {
    JobSystem pool(2);
    std::vector<int> order;
    // A dependency scheduled before the switch still runs first.
    JobHandle first = pool.Schedule([&] { order.push_back(1); });
    pool.SetRunInline(true);
    std::thread::id ran;
    JobHandle second = pool.Schedule(
        [&] {
            ran = std::this_thread::get_id();
            order.push_back(2);
        },
        first);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(ran, std::this_thread::get_id());
    std::vector<int> hits(100, 0);
    JobHandle all =
        pool.ScheduleParallelFor(100, 7, [&](int i) { ++hits[static_cast<size_t>(i)]; });
    EXPECT_TRUE(all.IsCompleted());
    pool.SetRunInline(false);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    for (int h : hits) EXPECT_EQ(h, 1);
}
