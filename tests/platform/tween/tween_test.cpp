/*
 * Steps an Engine in fixed 0.125 s frames and compares transform and component values with points
 * worked out on the easing curve. The fixture owns the engine and one object; a test starts tweens
 * on it, advances time with Run, then reads the value, the handle's state and a completion
 * counter. Time passes only inside Run or Frame. The easing curves themselves are checked without
 * an engine.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include "platform/core/Core.h"

using namespace ty;

namespace {

struct Fader : Behaviour<Fader> {
    float alpha = 1.0f;
    Color tint = Color::white();
    int sets = 0;
};

class TweenTest : public ::testing::Test {
protected:
    // Binary-exact frame length so elapsed times add up exactly.
    static constexpr float kDt = 0.125f;
    // Rounds to whole frames: 0.25 gives 2. A time that is no multiple of kDt would shift the
    // expected values.
    void Run(float seconds) {
        int frames = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < frames; ++i) e.Frame(kDt);
    }
    Engine e;
    GameObject* obj = e.CreateGameObject("obj");
    // Bound through obj and e, so the three members must keep this order.
    Transform& tr = obj->transform();
};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

struct EaseCase {
    Ease ease;
    float mid;  // value at t = 0.5
};

class EaseCurves : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurves, EndpointsAndMidpoint) {
    EaseCase c = GetParam();
    EXPECT_FLOAT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
    EXPECT_NEAR(EaseValue(c.ease, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.mid, 1e-6f);
    // Out of range progress is clamped.
    EXPECT_NEAR(EaseValue(c.ease, 2.0f), 1.0f, 1e-6f);
}

// OutBack is already past 1 halfway and returns to 1 at the end, so the clamp must act on the
// progress, not on the result.
INSTANTIATE_TEST_SUITE_P(
    All, EaseCurves,
    ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InQuad, 0.25f},
                      EaseCase{Ease::OutQuad, 0.75f}, EaseCase{Ease::InOutQuad, 0.5f},
                      EaseCase{Ease::OutCubic, 0.875f}, EaseCase{Ease::OutBack, 1.0876975f},
                      EaseCase{Ease::InOutSine, 0.5f}));

TEST(EaseShape, InOutQuadIsSymmetric) {
    // First half: 2 * 0.25^2 = 0.125. The second half mirrors it: 1 - 0.125 = 0.875.
    EXPECT_NEAR(EaseValue(Ease::InOutQuad, 0.25f), 0.125f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::InOutQuad, 0.75f), 0.875f, 1e-6f);
}

TEST_F(TweenTest, OutQuadByDefaultEndsExactlyAndCompletesOnce) {
    tr.setLocalPosition({1, 0, 0});
    int completions = 0;
    Tween t = DoLocalMove(tr, {3, 4, -2}, 1.0f).OnComplete([&] { ++completions; });
    EXPECT_TRUE(t.IsActive());
    Run(0.5f);
    // Out-quad at half time has covered three quarters of the way.
    ExpectNear(tr.localPosition(), {2.5f, 3.0f, -1.5f});
    Run(0.5f);
    // Compared with ==, not a tolerance, so the last step has to land on the end value itself.
    EXPECT_EQ(tr.localPosition(), (Vector3{3, 4, -2}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
    Run(1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(TweenSystem::Get(e).activeCount(), 0);
}

TEST_F(TweenTest, DelayHoldsTheValueAndReadsTheStartWhenItStarts) {
    tr.setLocalPosition({0, 0, 0});
    DoLocalMove(tr, {10, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_EQ(tr.localPosition(), Vector3::zero());
    // Moved by someone else during the delay: the tween starts from here.
    tr.setLocalPosition({6, 0, 0});
    Run(0.25f);  // delay ends; progress 0
    ExpectNear(tr.localPosition(), {6, 0, 0});
    Run(0.5f);
    // 6 + (10 - 6) * 0.5 = 8; a start read at creation would give 5 here.
    ExpectNear(tr.localPosition(), {8, 0, 0});
    Run(0.5f);
    EXPECT_EQ(tr.localPosition(), (Vector3{10, 0, 0}));
}

// The 20 degree arc from 350 to 10 passes through 0 halfway, so the angle from identity stays
// within 10. The long way round would pass 180.
TEST_F(TweenTest, RotationTakesTheShorterArc) {
    tr.setLocalRotation(Quaternion::Euler(0, 350, 0));
    Quaternion end = Quaternion::Euler(0, 10, 0);
    DoLocalRotate(tr, end, 1.0f).SetEase(Ease::Linear);
    float maxFromZero = 0.0f;
    for (int i = 0; i < 8; ++i) {
        e.Frame(0.125f);
        maxFromZero =
            std::max(maxFromZero, Quaternion::Angle(tr.localRotation(), Quaternion::identity()));
        if (i == 3) {
            EXPECT_LT(Quaternion::Angle(tr.localRotation(), Quaternion::identity()), 0.05f);
        }
    }
    EXPECT_LE(maxFromZero, 10.01f);
    EXPECT_LT(Quaternion::Angle(tr.localRotation(), end), 0.01f);
}

// The parent is offset and turned by 90 degrees, so writing the target as a local position would
// miss {1, 2, 3}.
TEST_F(TweenTest, WorldMoveUnderAParentAndScale) {
    GameObject* child = e.CreateGameObject("child", &tr);
    tr.setPosition({5, 0, 0});
    tr.setRotation(Quaternion::Euler(0, 90, 0));
    DoMove(child->transform(), {1, 2, 3}, 0.5f);
    DoScale(child->transform(), {2, 2, 2}, 0.5f);
    Run(0.5f);
    ExpectNear(child->transform().position(), {1, 2, 3});
    EXPECT_EQ(child->transform().localScale(), (Vector3{2, 2, 2}));
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenWithoutTouchingIt) {
    auto* f = obj->AddComponent<Fader>();
    int completions = 0;
    int setterCalls = 0;
    // The last two arguments are end value and duration: alpha fades from 1 to 0 in one second.
    Tween t = DoFloat(
                  Ref<Fader>(f), [](Fader& x) { return x.alpha; },
                  [&setterCalls](Fader& x, float v) {
                      ++setterCalls;
                      x.alpha = v;
                  },
                  0.0f, 1.0f)
                  .OnComplete([&] { ++completions; });
    Run(0.25f);
    EXPECT_GT(setterCalls, 0);
    EXPECT_LT(f->alpha, 1.0f);
    e.Destroy(obj);
    e.Frame(kDt);  // the tween still steps this frame; the object goes at its end
    // Taken after that frame, whose step may still call the setter.
    int callsAtDeath = setterCalls;
    Run(1.0f);
    EXPECT_EQ(setterCalls, callsAtDeath);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(TweenSystem::Get(e).activeCount(), 0);
}

TEST_F(TweenTest, AbsentTargetGivesAnInactiveTween) {
    Tween t = DoFloat(
        Ref<Fader>(), [](Fader& x) { return x.alpha; }, [](Fader& x, float v) { x.alpha = v; },
        0.0f, 1.0f);
    EXPECT_FALSE(t.IsActive());
    t.SetDelay(1).SetEase(Ease::Linear).Kill(true);  // ignored, no crash
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    auto* f = obj->AddComponent<Fader>();
    tr.setLocalPosition({0, 0, 0});
    e.time().timeScale = 0.0f;
    DoLocalMove(tr, {4, 0, 0}, 1.0f);
    // SetUpdate(true) takes the fade off timeScale, so it ends while the move still waits at zero.
    DoFloat(
        Ref<Fader>(f), [f] { return f->alpha; }, [f](float v) { f->alpha = v; }, 0.0f, 1.0f)
        .SetUpdate(true);
    Run(1.0f);
    EXPECT_EQ(tr.localPosition(), Vector3::zero());
    EXPECT_EQ(f->alpha, 0.0f);
    e.time().timeScale = 1.0f;
    Run(1.0f);
    EXPECT_EQ(tr.localPosition(), (Vector3{4, 0, 0}));
}

TEST_F(TweenTest, KillLeavesOrCompletes) {
    tr.setLocalPosition({0, 0, 0});
    int completions = 0;
    Tween a =
        DoLocalMove(tr, {8, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Run(0.5f);
    a.Kill();
    Run(1.0f);
    ExpectNear(tr.localPosition(), {4, 0, 0});
    EXPECT_EQ(completions, 0);

    Tween b = DoLocalMove(tr, {-1, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    // No frame has run since b was made, so completing must work on a tween that never stepped.
    // The second call must not fire OnComplete again.
    b.Kill(true);
    b.Kill(true);
    EXPECT_EQ(tr.localPosition(), (Vector3{-1, 0, 0}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(b.IsActive());
}

TEST_F(TweenTest, KillTweensOfHitsOnlyThatTarget) {
    GameObject* other = e.CreateGameObject("other");
    auto* f = obj->AddComponent<Fader>();
    DoLocalMove(tr, {1, 0, 0}, 1.0f);
    DoScale(tr, {2, 2, 2}, 1.0f);
    Tween colour = DoColor(
        Ref<Fader>(f), [](Fader& x) { return x.tint; }, [](Fader& x, Color c) { x.tint = c; },
        Color::red(), 1.0f);
    Tween elsewhere = DoLocalMove(other->transform(), {1, 0, 0}, 1.0f);
    // Matching is by target component: colour lives on the same object but targets the Fader, so
    // it survives and the count is 2.
    EXPECT_EQ(KillTweensOf(tr), 2);
    EXPECT_TRUE(colour.IsActive());
    EXPECT_TRUE(elsewhere.IsActive());
    EXPECT_EQ(KillTweensOf(Ref<Fader>(f), true), 1);
    // White has g = 1, so 0 proves the fade was completed; r is 1 either way.
    EXPECT_EQ(f->tint.g, 0.0f);
    EXPECT_EQ(f->tint.r, 1.0f);
    EXPECT_EQ(KillTweensOf(tr), 0);
}

TEST_F(TweenTest, TweenStartedFromOnCompleteContinuesFromTheEnd) {
    tr.setLocalPosition({0, 0, 0});
    DoLocalMove(tr, {2, 0, 0}, 0.5f).OnComplete([this] {
        DoLocalMove(tr, {2, 2, 0}, 0.5f).SetEase(Ease::Linear);
    });
    Run(0.5f);
    EXPECT_EQ(tr.localPosition(), (Vector3{2, 0, 0}));
    Run(0.25f);
    // Two of the four frames give y = 2 * 0.5 = 1. A tween that already advanced in the frame that
    // created it would be at 1.5.
    ExpectNear(tr.localPosition(), {2, 1, 0});
    Run(0.25f);
    EXPECT_EQ(tr.localPosition(), (Vector3{2, 2, 0}));
}
