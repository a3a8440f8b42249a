#include <gtest/gtest.h>

#include "game/replay/ScorePopups.h"

namespace ty::replay {
namespace {

Event ScoreAt(uint32_t frame, int points, ScoreKind kind, int part = -1) {
    Event e;
    e.frame = frame;
    e.kind = EventKind::Score;
    e.a = points;
    e.score.kind = kind;
    e.score.part = part;
    e.score.points = points;
    return e;
}

// A run at 100 steps a second: a crack of part 3 at frame 10, a crack event (which the
// score event beside it already counts), a tumble at 50, a distance bonus at 300.
Recording ScoredRun() {
    Recording r;
    r.fixedDeltaTime = 0.01f;
    r.events.push_back(ScoreAt(10, 120, ScoreKind::BoneCrack, 3));
    Event crack;
    crack.frame = 10;
    crack.kind = EventKind::BoneCrack;
    crack.a = 3;
    crack.b = 120;
    r.events.push_back(crack);
    r.events.push_back(ScoreAt(50, 5, ScoreKind::Tumble));
    r.events.push_back(ScoreAt(300, 400, ScoreKind::Distance));
    return r;
}

std::string Name(int part) { return part == 3 ? "Head" : "?"; }

TEST(ScorePopups, EachScoreEventShowsFromItsFrameForItsTimeNewestFirst) {
    const Recording r = ScoredRun();
    struct Case {
        uint32_t shown;
        const char* text;
    };
    for (const Case& c : {Case{10, ""},                        // frame 10 not applied yet
                          Case{11, "+120  Head"},              // once, not twice with its crack
                          Case{60, "+5  tumble\n+120  Head"},  // newest on top
                          Case{140, "+5  tumble"},             // the crack has gone after 1.2 s
                          Case{301, "+400  distance"}, Case{1000, ""}}) {
        EXPECT_EQ(ScorePopupText(ScorePopupsAt(r, c.shown, 1.2f, 4, Name)), c.text) << c.shown;
    }
}

TEST(ScorePopups, KeepsTheNewestWhenTooManyAndNamesUnknownPartsByNumber) {
    Recording r;
    r.fixedDeltaTime = 0.01f;
    for (int i = 0; i < 6; ++i)
        r.events.push_back(ScoreAt(10 + i, 10 + i, ScoreKind::BoneCrack, 7));
    r.events.push_back(ScoreAt(20, 0, ScoreKind::Other));  // nothing scored, nothing shown
    const auto popups = ScorePopupsAt(r, 30, 1.2f, 3, nullptr);
    ASSERT_EQ(popups.size(), 3u);
    EXPECT_EQ(popups.front().points, 15);
    EXPECT_EQ(popups.back().points, 13);
    EXPECT_EQ(popups.front().label, "part 7");
}

}  // namespace
}  // namespace ty::replay
