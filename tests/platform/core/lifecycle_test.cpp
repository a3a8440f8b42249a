#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Core.h"

using namespace ty;

namespace {

struct Counter : Behaviour<Counter> {
    int awake = 0, enable = 0, disable = 0, start = 0, update = 0, fixed = 0, late = 0, destroy = 0;
    std::vector<std::string>* order = nullptr;
    void Note(const char* s) {
        if (order) order->push_back(gameObject().name + "." + s);
    }
    void Awake() override {
        ++awake;
        Note("Awake");
    }
    void OnEnable() override {
        ++enable;
        Note("OnEnable");
    }
    void OnDisable() override {
        ++disable;
        Note("OnDisable");
    }
    void Start() override {
        ++start;
        Note("Start");
    }
    void Update() override { ++update; }
    void FixedUpdate() override {
        // Start must have run before the first fixed step.
        EXPECT_EQ(start, 1);
        ++fixed;
    }
    void LateUpdate() override { ++late; }
    void OnDestroy() override {
        ++destroy;
        Note("OnDestroy");
    }
};

constexpr float kFrame = 1.0f / 60.0f;

// Adding 0.5 before the cast rounds to the nearest frame: 10 s gives 600 and 1.9 s gives 114.
void RunSeconds(Engine& e, float seconds) {
    int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) e.Frame(kFrame);
}

}  // namespace

struct ScaleCase {
    float scale;
    int expectedFixed;  // over 10 real seconds with fixedDeltaTime = 0.01 * scale
};

class FrameCountsAtScale : public ::testing::TestWithParam<ScaleCase> {};

// The fixed step shrinks with the time scale, so the step count stays the same: at 0.25, 10 real
// seconds are 2.5 s of game time in steps of 0.0025, which is 1000. At 0 both the game time and
// the step are zero, and the engine must run no steps instead of looping for ever.
TEST_P(FrameCountsAtScale, HooksRunTheExpectedNumberOfTimes) {
    Engine e;
    e.time().timeScale = GetParam().scale;
    e.time().fixedDeltaTime = 0.01f * GetParam().scale;
    auto* c = e.CreateGameObject("a")->AddComponent<Counter>();
    // Awake and OnEnable have run by the time AddComponent returns, while Start waits for the
    // first frame.
    EXPECT_EQ(c->awake, 1);
    EXPECT_EQ(c->enable, 1);
    EXPECT_EQ(c->start, 0);
    RunSeconds(e, 10.0f);
    EXPECT_EQ(c->awake, 1);
    EXPECT_EQ(c->start, 1);
    EXPECT_EQ(c->update, 600);
    EXPECT_EQ(c->late, 600);
    // One step of tolerance, since summed float time may fall just short of the last step or just
    // past it.
    EXPECT_NEAR(c->fixed, GetParam().expectedFixed, 1);
}

INSTANTIATE_TEST_SUITE_P(Scales, FrameCountsAtScale,
                         ::testing::Values(ScaleCase{1.0f, 1000}, ScaleCase{0.25f, 1000},
                                           ScaleCase{0.0f, 0}),
                         [](const auto& info) {
                             return "scale" +
                                    std::to_string(static_cast<int>(info.param.scale * 100));
                         });

TEST(Lifecycle, ScaledTimeFollowsTheScaleAndUnscaledDoesNot) {
    Engine e;
    e.time().timeScale = 0.25f;
    RunSeconds(e, 2.0f);
    EXPECT_NEAR(e.time().time, 0.5, 1e-4);
    EXPECT_NEAR(e.time().unscaledTime, 2.0, 1e-4);
    // deltaTime is the scaled length of the latest frame alone, about 0.0042 s here.
    EXPECT_NEAR(e.time().deltaTime, kFrame * 0.25f, 1e-7);
}

TEST(Lifecycle, AHugeTimeScaleIsCappedPerFrame) {
    // The cap is on scaled time, so a frame owes at most maximumDeltaTime of fixed steps.
    for (float scale : {1000.0f, 1e6f}) {
        Engine e;
        e.time().timeScale = scale;
        auto* c = e.CreateGameObject("a")->AddComponent<Counter>();
        e.Frame(kFrame);
        e.Frame(kFrame);
        const double cap = e.time().maximumDeltaTime;
        EXPECT_NEAR(e.time().time, 2 * cap, 1e-6) << scale;
        EXPECT_NEAR(c->fixed, 2 * cap / e.time().fixedDeltaTime, 1) << scale;
        EXPECT_FLOAT_EQ(e.time().deltaTime, float(cap)) << scale;
    }
}

TEST(Lifecycle, InactiveObjectsWaitForActivationAndDisableStopsUpdates) {
    Engine e;
    GameObject* g = e.CreateGameObject("g");
    g->SetActive(false);
    auto* c = g->AddComponent<Counter>();
    e.Frame(kFrame);
    EXPECT_EQ(c->awake, 0);
    EXPECT_EQ(c->update, 0);
    // Awake and OnEnable run within this call, not at the next frame.
    g->SetActive(true);
    EXPECT_EQ(c->awake, 1);
    EXPECT_EQ(c->enable, 1);
    e.Frame(kFrame);
    EXPECT_EQ(c->start, 1);
    EXPECT_EQ(c->update, 1);
    c->setEnabled(false);
    EXPECT_EQ(c->disable, 1);
    e.Frame(kFrame);
    EXPECT_EQ(c->update, 1);
    // A parent's flag governs the child.
    GameObject* child = e.CreateGameObject("child", &g->transform());
    auto* cc = child->AddComponent<Counter>();
    // The child's own flag is not touched; it goes inactive through its parent, and its OnDisable
    // has run when the call returns.
    g->SetActive(false);
    EXPECT_EQ(cc->disable, 1);
    EXPECT_FALSE(child->activeInHierarchy());
    e.Frame(kFrame);
    EXPECT_EQ(cc->update, 0);
}

TEST(Lifecycle, SceneBuildAwakensAfterTheWholeSceneExists) {
    std::vector<std::string> order;  // outlives the engine, whose teardown still logs
    Engine e;
    // "first" is created before "second", so an Awake that ran during the build would find
    // nothing. Seeing the other object proves that the hooks were held back until the build
    // function returned.
    struct Finder : Behaviour<Finder> {
        bool sawOther = false;
        void Awake() override { sawOther = engine().Find("second") != nullptr; }
    };
    Finder* f = nullptr;
    e.RegisterScene("S", [&](Engine& en) {
        f = en.CreateGameObject("first")->AddComponent<Finder>();
        en.CreateGameObject("second")->AddComponent<Counter>()->order = &order;
    });
    ASSERT_TRUE(e.LoadSceneNow("S"));
    EXPECT_TRUE(f->sawOther);
}

TEST(Lifecycle, DestroyedRefsReadAbsentFromTheNextFrame) {
    std::vector<std::string> order;  // outlives the engine, whose teardown still logs
    Engine e;
    GameObject* g = e.CreateGameObject("g");
    auto* c = g->AddComponent<Counter>();
    c->order = &order;
    GameObject* child = e.CreateGameObject("child", &g->transform());
    // The refs cover the object, its component, its child and the child's transform, because
    // destroying the root has to clear them all.
    Ref<GameObject> rg(g), rchild(child);
    Ref<Counter> rc(c);
    Ref<Transform> rt(&child->transform());
    e.Frame(kFrame);
    e.Destroy(g);
    // Still there until the end of the frame.
    EXPECT_TRUE(rg);
    e.Frame(kFrame);
    EXPECT_FALSE(rg);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rchild);
    EXPECT_FALSE(rt);
    // The root's hooks come last in the log, with OnDisable directly before OnDestroy.
    EXPECT_EQ(order.back(), "g.OnDestroy");
    EXPECT_EQ(order[order.size() - 2], "g.OnDisable");
}

TEST(Lifecycle, DelayedDestroyWaitsScaledSeconds) {
    Engine e;
    e.time().timeScale = 0.5f;
    GameObject* g = e.CreateGameObject("g");
    Ref<GameObject> r(g);
    e.Destroy(g, 1.0f);
    RunSeconds(e, 1.9f);  // 0.95 s of game time
    EXPECT_TRUE(r);
    // Game time is now 1.05 s, past the delay of 1 s.
    RunSeconds(e, 0.2f);
    EXPECT_FALSE(r);
}

TEST(Lifecycle, DestroyingOneComponentLeavesTheObject) {
    Engine e;
    GameObject* g = e.CreateGameObject("g");
    auto* a = g->AddComponent<Counter>();
    auto* b = g->AddComponent<Counter>();
    Ref<Counter> ra(a);
    // Both components have the same type, so this must remove the given instance and not the type.
    // GetComponent then finds the other one.
    e.Destroy(a);
    e.Frame(kFrame);
    EXPECT_FALSE(ra);
    EXPECT_EQ(g->GetComponent<Counter>(), b);
    EXPECT_EQ(b->update, 1);
}

TEST(Lifecycle, ObjectsMarkedToSurviveOutliveSceneLoads) {
    Engine e;
    Ref<GameObject> keep, drop;
    e.RegisterScene("A", [&](Engine& en) {
        keep = Ref<GameObject>(en.CreateGameObject("keep"));
        en.DontDestroyOnLoad(keep.get());
        drop = Ref<GameObject>(en.CreateGameObject("drop"));
    });
    e.RegisterScene("B", [](Engine& en) { en.CreateGameObject("b"); });
    e.LoadSceneNow("A");
    // LoadScene only requests the change, while LoadSceneNow above has built its scene by the time
    // it returns.
    e.LoadScene("B");
    EXPECT_TRUE(drop);  // deferred to the end of the frame
    e.Frame(kFrame);
    EXPECT_TRUE(keep);
    EXPECT_FALSE(drop);
    EXPECT_EQ(e.activeScene().name(), "B");
    EXPECT_NE(e.Find("b"), nullptr);
    LogCapture cap;
    // An unregistered name gives false and a log entry that contains the name.
    EXPECT_FALSE(e.LoadSceneNow("Nope"));
    EXPECT_TRUE(cap.Contains("Nope"));
}

TEST(Lifecycle, ASystemInstalledFromAHookDoesNotBreakTheFrame) {
    struct Late : EngineSystem {
        int steps = 0;
        void OnFixedStep(Engine&, float) override { ++steps; }
    };
    struct Installer : EngineSystem {
        void OnFixedStep(Engine& e, float) override {
            // Grow the list well past its capacity in the middle of the walk.
            if (!e.GetSystem<Late>())
                for (int i = 0; i < 64; ++i) e.AddSystem(std::make_unique<Late>());
        }
    };
    Engine e;
    e.AddSystem(std::make_unique<Installer>());
    for (int i = 0; i < 5; ++i) e.Frame(kFrame);
    ASSERT_NE(e.GetSystem<Late>(), nullptr);
    // Shows that a system added in the middle of a walk is stepped from then on.
    EXPECT_GT(e.GetSystem<Late>()->steps, 0);
}
