// The keyframed curve: Hermite shape between keys, holding the end values
// outside them, and the degenerate curves of one key and none.
#include <gtest/gtest.h>

#include "platform/core/math/AnimationCurve.h"

namespace ty {
namespace {

TEST(AnimationCurve, FollowsTheTangentsBetweenKeys) {
    // Flat tangents ease in and out: half way is the mean, a quarter in is below the line.
    const AnimationCurve ease({{0, 0, 0, 0}, {2, 1, 0, 0}});
    EXPECT_NEAR(ease.Evaluate(1.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.15625f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(1.5f), 0.84375f, 1e-6f);
    // Tangents along the line give the line.
    const AnimationCurve line = AnimationCurve::Linear(1, 2, 3, 6);
    for (float t : {1.0f, 1.3f, 2.0f, 2.9f}) EXPECT_NEAR(line.Evaluate(t), 2 * t, 1e-5f) << t;
    // A steep out-tangent overshoots just after the key.
    const AnimationCurve overshoot({{0, 0, 0, 4}, {1, 1, 0, 0}});
    EXPECT_GT(overshoot.Evaluate(0.5f), 0.5f);
    // Keys given out of order, or added later, are sorted; each segment uses its own pair.
    AnimationCurve three({{2, 0, 0, 0}, {0, 0, 0, 0}});
    three.AddKey({1, 1, 0, 0});
    EXPECT_NEAR(three.Evaluate(1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(three.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(three.Evaluate(1.5f), 0.5f, 1e-6f);
}

TEST(AnimationCurve, HoldsTheEndValuesOutsideTheKeysAndHandlesOneOrNoKey) {
    const AnimationCurve c({{0, 3, 5, 5}, {1, -1, 5, 5}});
    EXPECT_EQ(c.Evaluate(-10.0f), 3.0f);
    EXPECT_EQ(c.Evaluate(0.0f), 3.0f);
    EXPECT_EQ(c.Evaluate(1.0f), -1.0f);
    EXPECT_EQ(c.Evaluate(7.0f), -1.0f);
    const AnimationCurve one({{0.5f, 2, 9, 9}});
    for (float t : {-1.0f, 0.5f, 4.0f}) EXPECT_EQ(one.Evaluate(t), 2.0f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    EXPECT_EQ(AnimationCurve::Constant(0, 1, 0.7f).Evaluate(0.4f), 0.7f);
}

}  // namespace
}  // namespace ty
