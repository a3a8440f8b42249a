#include "GameFixture.h"

using namespace ty;
using ty::testing::GameFixture;

TEST_F(GameFixture, TheEndMarkerShowsRoundedMetresAndPaysTruncatedOnesOnce) {
    struct Case {
        bool x2;
        int bonus;
    };
    for (Case c : {Case{false, 12}, Case{true, 24}}) {
        SCOPED_TRACE(c.x2 ? "double score" : "plain");
        gm->isX2Score = c.x2;
        gm->scoreCount = 0;
        final->ActiveFinalPos(false, Vector3{});
        spawner->transform().setPosition({0, 0, 0});
        final->ActiveFinalPos(true, {12.6f, 0, 0});
        EXPECT_EQ(final->distanceText, "DISTANCE 13 m");
        EXPECT_EQ(final->scoreText, "+ 13");
        EXPECT_EQ(gm->scoreCount, c.bonus);
        EXPECT_EQ(final->transform().position(), (Vector3{12.6f, 0, 0}));
        // A run pays its distance once.
        final->ActiveFinalPos(true, {30, 0, 0});
        EXPECT_EQ(gm->scoreCount, c.bonus);
        EXPECT_TRUE(final->_canvas->activeSelf());
    }
    final->ActiveFinalPos(false, Vector3{});
    EXPECT_FALSE(final->_canvas->activeSelf());
    final->ActiveFinalPos(false, Vector3{});  // already hidden: nothing
    EXPECT_FALSE(final->_canvas->activeSelf());
    EXPECT_FALSE(final->isActive);
}
