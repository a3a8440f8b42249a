#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RunCommand.h"

namespace ty::app {
namespace {

std::vector<std::string> Args(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--scene", "TestScene"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

TEST(RunOptions, OutOfRangeNumbersAreRefusedWithTheirLimit) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--seconds", "4e7"}, "--seconds needs a number from 0 to 86400"},
        {{"--seconds", "nan"}, "--seconds needs a number from 0 to 86400"},
        {{"--frames", "3000000000"}, "--frames needs a whole number from 0 to 10000000"},
        {{"--frames", "1.5"}, "--frames needs a whole number"},
        {{"--frame-dt", "1e-9"}, "--frame-dt needs a number from 0.0001 to 1"},
        {{"--frame-dt", "inf"}, "--frame-dt needs a number from 0.0001 to 1"},
        {{"--at", "-1"}, "--at needs a number from 0 to 86400"},
        {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295"},
        {{"--threads", "65"}, "--threads needs a whole number from 0 to 64"},
        {{"--threads", "-1"}, "--threads needs a whole number from 0 to 64"},
        {{"--threads", "2.5"}, "--threads needs a whole number"},
        // Each value is in range, the frame count they make is not.
        {{"--seconds", "86400", "--frame-dt", "0.001"}, "more than the limit of 10000000"},
        {{"--seconds"}, "--seconds needs a value"},
    };
    for (const Case& c : cases) {
        RunOptions o;
        std::string error;
        EXPECT_FALSE(ParseRunOptions(Args(c.args), o, error)) << c.args[0];
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(RunOptions, LimitsThemselvesAreAccepted) {
    RunOptions o;
    std::string error;
    ASSERT_TRUE(ParseRunOptions(Args({"--seconds", "86400", "--seed", "4294967295", "--frame-dt",
                                      "0.01", "--threads", "64"}),
                                o, error))
        << error;
    EXPECT_EQ(RunFrameCount(o), 8640000);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.threads, 64);
    RunOptions f;
    ASSERT_TRUE(ParseRunOptions(Args({"--frames", "10000000"}), f, error)) << error;
    EXPECT_EQ(RunFrameCount(f), 10000000);
}

TEST(RunOptions, HelpWinsOverEverythingElse) {
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--help"}, {"--frames", "x", "--help"}, {"--bogus", "-h"}}) {
        RunOptions o;
        std::string error;
        EXPECT_TRUE(ParseRunOptions(args, o, error)) << error;
        EXPECT_TRUE(o.help);
    }
    EXPECT_NE(std::string(RunUsage()).find("--frame-dt"), std::string::npos);
}

// A shared file names its own scene; a map name needs one.
TEST(RunOptions, OpenNeedsNoSceneButMapDoesAndTheyExcludeEachOther) {
    RunOptions o;
    std::string error;
    ASSERT_TRUE(ParseRunOptions({"--open", "a.level"}, o, error)) << error;
    EXPECT_EQ(o.openPath, "a.level");
    EXPECT_TRUE(o.scene.empty());
    RunOptions m;
    EXPECT_FALSE(ParseRunOptions({"--map", "Mine"}, m, error));
    EXPECT_EQ(error, "run needs --scene NAME");
    ASSERT_TRUE(ParseRunOptions(Args({"--map", "My map"}), m, error)) << error;
    EXPECT_EQ(m.mapName, "My map");
    RunOptions both;
    EXPECT_FALSE(ParseRunOptions(Args({"--map", "x", "--open", "y.level"}), both, error));
    EXPECT_EQ(error, "give --map or --open, not both");
}

}  // namespace
}  // namespace ty::app
