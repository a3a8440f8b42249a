#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace ty {
namespace {

// A bounded capture keeps only the newest lines but counts every one by level, and
// does not disturb an unbounded capture open beside it.
TEST(LogCapture, BoundedCaptureKeepsTheNewestLinesAndCountsAll) {
    Log::SetPrintLevel(LogLevel::Off);
    LogCapture all;
    LogCapture last(3);
    LogCapture none(0);
    for (int i = 0; i < 10; ++i)
        Log::Write(i % 4 == 0 ? LogLevel::Warning : LogLevel::Info, "line " + std::to_string(i));
    Log::Error("the end");
    Log::SetPrintLevel(LogLevel::Warning);

    const std::vector<LogLine> kept = last.Lines();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].text, "line 8");
    EXPECT_EQ(kept[0].level, LogLevel::Warning);
    EXPECT_EQ(kept[1].text, "line 9");
    EXPECT_EQ(kept[2].text, "the end");
    EXPECT_FALSE(last.Contains("line 7"));
    EXPECT_EQ(all.Lines().size(), 11u);
    EXPECT_TRUE(none.Lines().empty());
    for (const LogCapture* c : {&all, &last, &none}) {
        EXPECT_EQ(c->Written(LogLevel::Info), 7u);
        EXPECT_EQ(c->Written(LogLevel::Warning), 3u);
        EXPECT_EQ(c->Written(LogLevel::Error), 1u);
        EXPECT_EQ(c->Written(LogLevel::Debug), 0u);
    }
    last.Clear();
    EXPECT_TRUE(last.Lines().empty());
    EXPECT_EQ(last.Written(LogLevel::Info), 0u);
}

}  // namespace
}  // namespace ty
