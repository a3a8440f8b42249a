#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/WallClock.h"

namespace ty {
namespace {

TEST(WallClock, TextRoundTripsThroughTheCalendar) {
    // Hand-worked: 2024-02-29 is day 19782 since 1970 (a leap day), 2000-03-01 is day 11017.
    struct Case {
        const char* text;
        LocalSeconds seconds;
    } cases[] = {
        {"1970-01-01T00:00:00", 0},
        {"2024-02-29T13:45:07", 19782LL * 86400 + 13 * 3600 + 45 * 60 + 7},
        {"2000-03-01T00:00:00", 11017LL * 86400},
        {"1969-12-31T23:59:59", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseLocalTime(c.text), c.seconds) << c.text;
        EXPECT_EQ(FormatLocalTime(c.seconds), c.text);
    }
    EXPECT_EQ(ParseLocalTime("2024-02-29"), 19782LL * 86400);
    EXPECT_EQ(ParseLocalTime("2024-02-29 13:45"), 19782LL * 86400 + 13 * 3600 + 45 * 60);
}

TEST(WallClock, RefusesTextThatIsNoTime) {
    for (const char* bad :
         {"", "2023-02-29T10:00:00", "2024-13-01", "2024-01-01T24:00:00", "2024-01-01T10:60",
          "2024-1-01", "2024-01-01T10:00:00Z", "01/02/2024 10:00:00", "2024-01-01T10:00:0"})
        EXPECT_FALSE(ParseLocalTime(bad)) << bad;
}

TEST(WallClock, DurationsInEachUnit) {
    struct Case {
        const char* text;
        std::optional<int64_t> seconds;
    } cases[] = {
        {"90", 90}, {"30s", 30}, {"59m", 3540}, {"24h", 86400}, {"1.5d", 129600}, {"-2h", -7200},
        {"", {}},   {"h", {}},   {"24 h", {}},  {"1w", {}},     {"nan", {}},      {"1e12d", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseDuration(c.text), c.seconds) << c.text;
}

TEST(WallClock, PinnedClockRunsWithEngineTimeAndMovesOn) {
    Engine e;
    WallClock& clock = WallClockOf(e);
    EXPECT_FALSE(clock.pinned());
    const LocalSeconds start = *ParseLocalTime("2026-05-10T08:00:00");
    clock.Pin(start, 2.0);
    EXPECT_EQ(clock.Now(2.0), start);
    EXPECT_EQ(clock.Now(3.99), start + 1);  // whole seconds, truncated
    clock.Advance(24 * 3600);
    EXPECT_EQ(clock.Now(2.0), start + 86400);
    clock.Advance(-86400 - 3600);
    EXPECT_EQ(FormatLocalTime(clock.Now(2.0)), "2026-05-10T07:00:00");
    // The engine's own clock is what WallNow reads.
    e.time().unscaledTime = 12.0;
    EXPECT_EQ(WallNow(e), start - 3600 + 10);
}

TEST(WallClock, UnpinnedClockFollowsTheDevice) {
    WallClock clock;
    const LocalSeconds before = DeviceLocalNow();
    const LocalSeconds now = clock.Now(0);
    EXPECT_GE(now, before);
    EXPECT_LE(now, before + 5);
    clock.Advance(3600);
    EXPECT_GE(clock.Now(0), before + 3600);
}

}  // namespace
}  // namespace ty
