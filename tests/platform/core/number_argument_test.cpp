#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/NumberArgument.h"

namespace ty {
namespace {

TEST(NumberArgument, OnlyFiniteNumbersInsideTheRange) {
    const NumberRange real{-10, 1e6}, whole{0, 4294967295.0, true};
    struct Case {
        const char* text;
        const NumberRange& range;
        double value;  // NaN: refused
    };
    const double no = std::nan("");
    const Case cases[] = {
        {"2.5", real, 2.5},    {"-10", real, -10},        {"1e6", real, 1e6},
        {"1e-3", real, 1e-3},  {"nan", real, no},         {"inf", real, no},
        {"-inf", real, no},    {"1e39", real, no},        {"1e400", real, no},
        {"1000001", real, no}, {"-10.5", real, no},       {"", real, no},
        {"3 ", real, no},      {"0x10", real, no},        {"4294967295", whole, 4294967295.0},
        {"0", whole, 0},       {"4294967296", whole, no}, {"-1", whole, no},
        {"1.0", whole, no},    {"1e3", whole, no},        {"99999999999999999999", whole, no},
    };
    for (const Case& c : cases) {
        std::string error;
        auto v = ParseNumber(c.text, c.range, error);
        if (std::isnan(c.value)) {
            EXPECT_FALSE(v) << c.text << " gave " << *v;
            EXPECT_FALSE(error.empty()) << c.text;
        } else {
            ASSERT_TRUE(v) << c.text << ": " << error;
            EXPECT_EQ(*v, c.value) << c.text;
        }
    }
}

TEST(NumberArgument, RefusalNamesTheLimitsAndQuotesTheText) {
    std::string error;
    EXPECT_FALSE(ParseNumber("4e7", {0, 86400}, error));
    EXPECT_EQ(error, "needs a number from 0 to 86400, not '4e7'");
    EXPECT_FALSE(ParseNumber("1\x1b[2J", {0.0001, 1}, error));
    EXPECT_EQ(error, "needs a number from 0.0001 to 1, not '1\\e[2J'");
    EXPECT_FALSE(ParseNumber("x", {-5, 5, true}, error));
    EXPECT_EQ(error, "needs a whole number from -5 to 5, not 'x'");
}

TEST(NumberArgument, ListsNeedTheirCountOfValidNumbers) {
    std::string error;
    const NumberRange range{-100, 100};
    EXPECT_EQ(ParseNumberList("1,-2.5,3", 3, range, error), (std::vector<double>{1, -2.5, 3}));
    EXPECT_FALSE(ParseNumberList("1,2", 3, range, error));
    EXPECT_EQ(error, "needs 3 comma-separated numbers, not '1,2'");
    for (const char* bad : {"1,2,", ",1,2", "1,,2", "1,nan,2", "1,2,500"})
        EXPECT_FALSE(ParseNumberList(bad, 3, range, error)) << bad;
}

}  // namespace
}  // namespace ty
