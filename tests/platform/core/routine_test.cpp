/*
 * Checks that coroutines wait on the right clock and end with their owner. A test component runs
 * one routine through each kind of wait and notes a name and a time after each, so the number of
 * marks tells how far it has got. The tests step the engine in 0.02 s frames and compare that
 * number before and after a wait should end.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"

using namespace ty;

namespace {
constexpr float kFrame = 0.02f;

struct Waiter : Behaviour<Waiter> {
    std::vector<std::pair<std::string, double>> marks;
    bool flag = false;
    double realBegin = 0;
    Routine Child() {
        co_await WaitSeconds{0.5f};
        marks.push_back({"child", time().time});
    }
    Routine Run() {
        marks.push_back({"begin", time().time});
        co_await NextFrame{};
        marks.push_back({"next", time().time});
        co_await WaitSeconds{1.0f};
        marks.push_back({"scaled", time().time});
        // Taken as the real-time wait begins, because the mark before it holds scaled time and
        // cannot serve as its start.
        realBegin = time().realtimeSinceStartup;
        co_await WaitSecondsRealtime{1.0f};
        marks.push_back({"real", time().realtimeSinceStartup});
        co_await WaitUntil{[this] { return flag; }};
        marks.push_back({"until", time().time});
        // Run stays suspended until Child has finished, so "child" is always noted before "end".
        co_await Child();
        marks.push_back({"end", time().time});
    }
};
}  // namespace

TEST(Routines, WaitsFollowScaledAndRealTime) {
    Engine e;
    e.time().timeScale = 0.5f;
    auto* w = e.CreateGameObject("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Run());
    ASSERT_EQ(w->marks.size(), 1u);  // runs at once up to the first wait
    e.Frame(kFrame);
    ASSERT_EQ(w->marks.size(), 2u);
    EXPECT_EQ(w->marks[1].first, "next");
    double startScaled = w->marks[1].second;
    // One scaled second at half speed takes two real seconds.
    for (int i = 0; i < 95; ++i) e.Frame(kFrame);
    EXPECT_EQ(w->marks.size(), 2u);
    for (int i = 0; i < 10; ++i) e.Frame(kFrame);
    ASSERT_EQ(w->marks.size(), 3u);
    EXPECT_NEAR(w->marks[2].second - startScaled, 1.0, kFrame);
    // The real-time wait ignores the scale: 1 s = 50 frames of 0.02 s.
    int frames = 0;
    // The limit of 200 frames turns a wait that never ends into a failed assertion instead of a
    // hang.
    while (w->marks.size() == 3 && frames < 200) {
        e.Frame(kFrame);
        ++frames;
    }
    ASSERT_EQ(w->marks.size(), 4u);
    EXPECT_NEAR(w->marks[3].second - w->realBegin, 1.0, kFrame + 1e-6);
    // The flag is still false, so these frames must add no mark.
    for (int i = 0; i < 5; ++i) e.Frame(kFrame);
    EXPECT_EQ(w->marks.size(), 4u);
    w->flag = true;
    e.Frame(kFrame);
    ASSERT_EQ(w->marks.size(), 5u);
    // 60 frames are 0.6 s of scaled time, enough for the 0.5 s wait in Child.
    for (int i = 0; i < 60; ++i) e.Frame(kFrame);
    ASSERT_EQ(w->marks.size(), 7u);
    EXPECT_EQ(w->marks[5].first, "child");
    EXPECT_EQ(w->marks[6].first, "end");
    EXPECT_EQ(e.RunningRoutineCount(), 0);
}

TEST(Routines, StopWithTheirOwner) {
    Engine e;
    auto* w = e.CreateGameObject("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Run());
    e.Frame(kFrame);
    EXPECT_EQ(e.RunningRoutineCount(), 1);
    // Deactivating ends the routine at once, and activating again does not bring it back, so Run
    // is started anew.
    w->gameObject().SetActive(false);
    EXPECT_EQ(e.RunningRoutineCount(), 0);
    w->gameObject().SetActive(true);
    w->StartCoroutine(w->Run());
    e.Destroy(&w->gameObject());
    e.Frame(kFrame);
    EXPECT_EQ(e.RunningRoutineCount(), 0);
    e.Frame(kFrame);  // nothing resumes into a freed component
}

TEST(Routines, ZeroTimeScaleHoldsScaledWaits) {
    Engine e;
    auto* w = e.CreateGameObject("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Run());
    e.Frame(kFrame);
    e.time().timeScale = 0.0f;
    // Four real seconds pass but no game time, so the routine stays in its first scaled wait with
    // "begin" and "next" noted.
    for (int i = 0; i < 200; ++i) e.Frame(kFrame);
    EXPECT_EQ(w->marks.size(), 2u);
}
