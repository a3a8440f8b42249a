#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Core.h"
#include "platform/core/FrameStats.h"

using namespace ty;

namespace {

TimingSeries SeriesOf(const std::vector<double>& samples) {
    TimingSeries s;
    for (double ms : samples) s.Add(ms);
    return s;
}

}  // namespace

TEST(TimingSeries, SummaryUsesNearestRankPercentiles) {
    struct Case {
        std::vector<double> samples;
        double mean, p50, p99, max;
    };
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(i);  // order must not matter
    std::vector<double> spike(199, 1.0);
    spike.push_back(50.0);  // 1 in 200: above the 99th percentile
    const Case cases[] = {
        {{}, 0, 0, 0, 0},
        {{3}, 3, 3, 3, 3},
        {{4, 1, 3, 2}, 2.5, 2, 4, 4},
        {hundred, 50.5, 50, 99, 100},
        {spike, (199 + 50) / 200.0, 1, 1, 50},
        // Negative time (a clock stepping back) reads as zero.
        {{-1, 2}, 1, 0, 2, 2},
    };
    for (const Case& c : cases) {
        const TimingSummary s = SeriesOf(c.samples).Summary();
        EXPECT_EQ(s.count, static_cast<int64_t>(c.samples.size()));
        EXPECT_DOUBLE_EQ(s.mean, c.mean) << c.samples.size() << " samples";
        EXPECT_FLOAT_EQ(s.p50, c.p50) << c.samples.size() << " samples";
        EXPECT_FLOAT_EQ(s.p99, c.p99) << c.samples.size() << " samples";
        EXPECT_DOUBLE_EQ(s.max, c.max) << c.samples.size() << " samples";
    }
}

TEST(TimingSeries, PastTheKeptLimitMeanAndMaxStayExactAndPercentilesStayClose) {
    TimingSeries s;
    const int64_t n = 3 * int64_t(TimingSeries::kMaxKept) + 17;
    for (int64_t i = 0; i < n; ++i) s.Add(double(i % 100));
    s.Add(1000.0);
    const TimingSummary sum = s.Summary();
    EXPECT_EQ(sum.count, n + 1);
    EXPECT_DOUBLE_EQ(sum.max, 1000.0);
    EXPECT_NEAR(sum.mean, 49.5, 0.01);
    EXPECT_NEAR(sum.p50, 49, 1);
    EXPECT_NEAR(sum.p99, 98, 1);
}

TEST(ScopedTiming, NestedScopesOfOneSeriesCountOnceAndPerFrameSeriesAddUp) {
    TimingSeries perScope;
    {
        ScopedTiming outer(perScope);
        ScopedTiming inner(perScope);
    }
    { ScopedTiming again(perScope); }
    EXPECT_EQ(perScope.count(), 2);

    TimingSeries perFrame(TimingSeries::Kind::PerFrame);
    perFrame.Accumulate(1'500'000);
    perFrame.Accumulate(500'000);
    { ScopedTiming scope(perFrame); }
    EXPECT_EQ(perFrame.count(), 0);  // nothing until the frame closes
    perFrame.CloseSample();
    perFrame.CloseSample();  // an idle frame is a zero sample
    const TimingSummary s = perFrame.Summary();
    EXPECT_EQ(s.count, 2);
    EXPECT_GE(s.max, 2.0);
    EXPECT_EQ(s.p50, 0.0);
}
