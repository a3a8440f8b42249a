#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "platform/io/StderrCapture.h"

using namespace ty;

TEST(StderrCapture, TakesWhatReachesStderrAndPutsTheOldOneBack) {
    StderrCapture outer;
    std::fputs("before\n", stderr);
    std::string inner;
    {
        StderrCapture capture;
        std::fputs("inside\n", stderr);
        ASSERT_EQ(write(STDERR_FILENO, "raw\n", 4), 4);  // C libraries write to the descriptor
        inner = capture.Finish();
        EXPECT_EQ(capture.Finish(), "");
    }
    std::fputs("after\n", stderr);
    EXPECT_EQ(inner, "inside\nraw\n");
    EXPECT_EQ(outer.Finish(), "before\nafter\n");
}
