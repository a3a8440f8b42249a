#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScene.h"
#include "platform/ui/SpinWheel.h"

namespace ty {
namespace {

std::vector<WheelPiece> Pieces(std::initializer_list<float> chances) {
    std::vector<WheelPiece> out;
    int id = 100;
    for (float c : chances) {
        WheelPiece p;
        p.objectId = id++;
        p.chance = c;
        out.push_back(p);
    }
    return out;
}

TEST(SpinWheel, WeightedPickFollowsTheChances) {
    const auto pieces = Pieces({1, 0, 3, -2, 4});
    struct Case {
        float u;
        int index;
    } cases[] = {{0.0f, 0}, {0.124f, 0}, {0.125f, 2}, {0.49f, 2},
                 {0.5f, 4}, {0.999f, 4}, {1.0f, 4}};
    for (const Case& c : cases) EXPECT_EQ(SpinWheel::PickWeighted(pieces, c.u), c.index) << c.u;
    EXPECT_EQ(SpinWheel::PickWeighted(Pieces({0, -1}), 0.3f), -1);
    EXPECT_EQ(SpinWheel::PickWeighted({}, 0.3f), -1);
}

TEST(SpinWheel, SeededSpinsDrawInProportionToChance) {
    test::UiScene s;
    auto* wheel = s.Rect("Wheel", nullptr, {0.5f, 0.5f}, {600, 600})->AddComponent<SpinWheel>();
    wheel->Init(Pieces({1, 2, 3, 0}));
    Random random(12345);
    int counts[4] = {};
    const int n = 6000;
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(wheel->Spin(random));
        ++counts[wheel->pickedIndex()];
        wheel->Init(wheel->pieces());  // drop the spin without waiting for it
    }
    EXPECT_EQ(counts[3], 0);
    // Expected 1000, 2000, 3000; four standard deviations at most.
    EXPECT_NEAR(counts[0], 1000, 4 * std::sqrt(n * (1 / 6.0) * (5 / 6.0)));
    EXPECT_NEAR(counts[1], 2000, 4 * std::sqrt(n * (2 / 6.0) * (4 / 6.0)));
    EXPECT_NEAR(counts[2], 3000, 4 * std::sqrt(n * 0.5 * 0.5));
}

TEST(SpinWheel, PointerReadsTheSliceUnderIt) {
    SpinWheel w;
    w.Init(Pieces({1, 1, 1, 1}));
    // Slice i spans [90i, 90i+90) clockwise from the pointer; turning the wheel
    // clockwise by a brings the slice at -a under it.
    EXPECT_EQ(w.PieceAt(0), 0);
    EXPECT_EQ(w.PieceAt(-10), 0);
    EXPECT_EQ(w.PieceAt(-100), 1);
    EXPECT_EQ(w.PieceAt(10), 3);
    EXPECT_EQ(w.PieceAt(360 * 7 - 185), 2);
}

TEST(SpinWheel, DeceleratesToRestOnThePickedPieceThenReportsItOnce) {
    test::UiScene s;
    auto* wheel = s.Rect("Wheel", nullptr, {0.5f, 0.5f}, {600, 600})->AddComponent<SpinWheel>();
    wheel->spinSeconds = 3;
    std::vector<int> reported;
    wheel->onSpinEnd.AddListener([&](const WheelPiece& p) { reported.push_back(p.objectId); });
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        wheel->Init(Pieces({1, 5, 2, 2, 1, 3, 1}));
        Random random(seed);
        reported.clear();
        ASSERT_TRUE(wheel->Spin(random));
        EXPECT_FALSE(wheel->Spin(random)) << "a second spin while turning";
        float last = wheel->angle(), lastStep = 1e9f;
        int frames = 0;
        while (wheel->spinning() && frames < 1000) {
            s.engine.Frame(1.0 / 60.0);
            ++frames;
            const float step = wheel->angle() - last;
            if (wheel->spinning()) {
                EXPECT_GE(step, 0.0f);
                EXPECT_LE(step, lastStep + 1e-3f) << "the wheel sped up at frame " << frames;
                lastStep = step;
            }
            last = wheel->angle();
        }
        EXPECT_NEAR(frames, 180, 2);
        const int picked = wheel->pickedIndex();
        EXPECT_EQ(wheel->PieceAt(wheel->angle()), picked) << "seed " << seed;
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0], wheel->pieces()[size_t(picked)].objectId);
        s.engine.Frame(1.0 / 60.0);
        EXPECT_EQ(reported.size(), 1u);
    }
}

TEST(SpinWheel, EaseStartsFastAndEndsAtRest) {
    EXPECT_FLOAT_EQ(SpinWheel::Ease(0), 0);
    EXPECT_FLOAT_EQ(SpinWheel::Ease(1), 1);
    EXPECT_FLOAT_EQ(SpinWheel::Ease(2), 1);
    EXPECT_GT(SpinWheel::Ease(0.1f) - SpinWheel::Ease(0),
              SpinWheel::Ease(1) - SpinWheel::Ease(0.9f));
}

}  // namespace
}  // namespace ty
