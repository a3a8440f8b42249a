// The analytics sender's events, the analytics switch, and the social SDK's
// one start per run.
#include "ServicesFixture.h"
#include "platform/services/SocialSdk.h"
#include "services/ServiceSettings.h"
#include "services/SocialSdkInit.h"

using namespace ty;
using ty::testing::ServicesFixture;

TEST_F(ServicesFixture, EveryOperationSendsItsEventAndOnlyTheLevelStartSendsAtOnce) {
    Install();
    Start();
    AnalyticsEventSender& a = *AnalyticsEventSender::instance.get();
    struct Case {
        std::function<void()> call;
        AnalyticsEvent expected;
    };
    const Case cases[] = {
        {[&] { a.SendEventSelectSkin("Rookie"); }, {"set_skin", {{"skin_name", "Rookie"}}}},
        {[&] { a.SendEventOpenEditor("Playground"); },
         {"open_editor", {{"scene_name", "Playground"}}}},
        {[&] { a.SendEventSpawnObject("Crate"); }, {"editor_spawn", {{"obj_name", "Crate"}}}},
        {[&] { a.SendEventSetWeapon("Duck"); }, {"set_weapon", {{"obj_name", "Duck"}}}},
        {[&] { a.SendEventPlayPlayer("Playground"); },
         {"restart_player", {{"scene_name", "Playground"}}}},
        {[&] { a.SendEventActivatedRagdoll("Playground"); },
         {"activated_ragdoll", {{"scene_name", "Playground"}}}},
        {[&] { a.SendEventOpenMainMenu(); }, {"open_menu", {}}},
        {[&] { a.SendEventSaveMap(); }, {"save_map", {}}},
        {[&] { a.SendEventOffer(true); }, {"offer_start", {}}},
        {[&] { a.SendEventOffer(false); }, {"offer_cancel", {}}},
        {[&] { a.SendEventCustom("click_change_camera"); }, {"click_change_camera", {}}},
        {[&] { a.OnRewardedAddStarted("get_skin", "Skin-Rookie"); },
         {"rv_started", {{"get_skin", "Skin-Rookie"}}}},
        {[&] { a.OnRewardedAddCompleted("set_car", ""); }, {"rv_completed", {{"set_car", ""}}}},
        {[&] { a.OnInterADStarted("open_editor"); },
         {"inter_started", {{"placement", "open_editor"}}}},
        {[&] { a.OnInterADCompleted("open_editor"); },
         {"inter_completed", {{"placement", "open_editor"}}}},
        {[&] { a.SendEventStartLevel("Playground"); },
         {"level_start", {{"scene_name", "Playground"}}}},
    };
    LogCapture log;
    for (const Case& c : cases) c.call();
    ASSERT_EQ(sink->logged.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].expected.name);
        EXPECT_EQ(sink->logged[i].name, cases[i].expected.name);
        EXPECT_EQ(sink->logged[i].parameters, cases[i].expected.parameters);
    }
    EXPECT_EQ(sink->flushedAt, std::vector<size_t>{std::size(cases)});  // right after level_start
    // The advertisement events are also logged, the others are not.
    for (const char* name : {"rv_started", "rv_completed", "inter_started", "inter_completed"})
        EXPECT_EQ(log.Count(name), 1u) << name;
    EXPECT_FALSE(log.Contains("set_skin"));
}

TEST_F(ServicesFixture, AnalyticsSwitchedOffSendsNothing) {
    Install();
    Start();
    AnalyticsEventSender& a = *AnalyticsEventSender::instance.get();
    settings.SetInt(kAnalyticsEnabledKey, 0);
    a.SendEventStartLevel("Playground");
    Ads()->ShowInterstitialWithoutTimer("load_menu");  // the manager's events too
    Frames(2);
    EXPECT_TRUE(sink->logged.empty());
    EXPECT_TRUE(sink->flushedAt.empty());
    EXPECT_TRUE(services->analyticsSent().empty());
    settings.SetString(kAnalyticsEnabledKey, "no");  // bad data: warned, back on
    LogCapture log;
    a.SendEventOpenMainMenu();
    a.SendEventSaveMap();
    EXPECT_EQ(log.Count("\"AnalyticsEnabled\""), 1u);
    EXPECT_EQ(sink->logged.size(), 2u);
}

TEST_F(ServicesFixture, SocialSdkStartsOncePerRunAndReportsActivation) {
    Install();
    Start();
    e->CreateGameObject("Social")->AddComponent<SocialSdkInit>();
    SocialSdkInit* first = SocialSdkInit::instance.get();
    ASSERT_TRUE(e->LoadSceneNow("Other"));
    e->CreateGameObject("Social")->AddComponent<SocialSdkInit>();  // the next scene's copy
    Frames(2);
    EXPECT_EQ(SocialSdkInit::instance.get(), first);
    EXPECT_EQ(e->FindObjectsOfType<SocialSdkInit>().size(), 1u);
    EXPECT_EQ(social->initCalls(), 1);
    EXPECT_EQ(social->activations(), 1);
}

TEST_F(ServicesFixture, SocialSdkAlreadyStartedIsOnlyActivatedAndAFailureIsLoggedOnce) {
    struct Case {
        bool fails;
        bool startedBefore;
        int initCalls, activations;
        size_t warnings;
    };
    for (Case c : {Case{false, true, 1, 1, 0}, Case{true, false, 1, 0, 1}}) {
        SCOPED_TRACE(c.fails ? "fails" : "already started");
        Reset();
        Install(Settings(), AdsMode::Local, c.fails);
        if (c.startedBefore) social->Init({}, {});
        LogCapture log;
        Start();
        e->CreateGameObject("Social")->AddComponent<SocialSdkInit>();
        Frames(2);
        EXPECT_EQ(social->initCalls(), c.initCalls);
        EXPECT_EQ(social->activations(), c.activations);
        EXPECT_EQ(log.Count("Failed to Initialize the Social SDK"), c.warnings);
    }
}
