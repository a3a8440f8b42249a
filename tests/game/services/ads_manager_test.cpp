// The ads manager over the local network, with the engine's clock: the
// rewarded contract, the interstitial cooldown, load retries, revenue
// reports, who may exist, and who owns the time scale.
#include <cmath>

#include "ServicesFixture.h"
#include "services/ServiceSettings.h"

using namespace ty;
using ty::testing::ServicesFixture;

namespace {

struct Reward {
    int paid = 0;
    std::function<void()> Callback() {
        return [this] { ++paid; };
    }
};

AnalyticsParameters Params(const AnalyticsEvent& e) { return e.parameters; }

}  // namespace

TEST_F(ServicesFixture, RewardedRequestWithNothingReadyDoesNothingAtAll) {
    LocalAdSettings s = Settings();
    s.fillRate = 0;
    Install(s);
    Start();
    Reward r;
    Ads()->ShowRewardAD("x2_score", "Playground", r.Callback());
    EXPECT_EQ(e->time().timeScale, 1.0f);
    EXPECT_FALSE(net->fullScreen());
    Frames(40);
    EXPECT_EQ(r.paid, 0);
    EXPECT_TRUE(services->analyticsSent().empty());
    EXPECT_EQ(Counts("x2_score").requests, 1);
    EXPECT_EQ(Counts("x2_score").refused, 1);
}

TEST_F(ServicesFixture, RewardIsPaidOnceAtTheEndAndNeverWhenClosedEarly) {
    struct Case {
        const char* name;
        int closeAfterFrames;  // real quarter seconds; the countdown is 5 s
        int paid;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"watched", 24, 1, {"rv_started", "rv_completed"}},
        {"closed early", 8, 0, {"rv_started"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Install();
        Start();
        Reward r;
        const size_t loadsBefore = net->LoadTimes(AdFormat::Rewarded).size();
        Ads()->ShowRewardAD("spin_wheel", "", r.Callback());
        EXPECT_EQ(e->time().timeScale, 0.0f);
        const double frozenAt = e->time().time;
        Frames(c.closeAfterFrames);
        EXPECT_EQ(r.paid, c.paid);
        // Frozen until the reward; normal speed once it is paid.
        EXPECT_EQ(e->time().timeScale, c.paid ? 1.0f : 0.0f);
        if (!c.paid) EXPECT_EQ(e->time().time, frozenAt);
        net->Close();
        Frames(2);
        EXPECT_EQ(r.paid, c.paid);
        EXPECT_EQ(e->time().timeScale, 1.0f);
        EXPECT_EQ(EventNames(), c.events);
        // The pair placement -> item travels with both events.
        for (const AnalyticsEvent& ev : services->analyticsSent())
            EXPECT_EQ(Params(ev), (AnalyticsParameters{{"spin_wheel", ""}}));
        EXPECT_EQ(Counts("spin_wheel").closedEarly, 1 - c.paid);
        // The next one is loaded after the close.
        EXPECT_EQ(net->LoadTimes(AdFormat::Rewarded).size(), loadsBefore + 1);
        EXPECT_TRUE(net->IsReady(AdFormat::Rewarded, ""));
    }
}

TEST_F(ServicesFixture, DisplayFailureGivesTheClockBackAndLoadsAgain) {
    LocalAdSettings s = Settings();
    s.failDisplay = true;
    Install(s);
    Start();
    Reward r;
    for (bool rewarded : {true, false}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
        AdFormat f = rewarded ? AdFormat::Rewarded : AdFormat::Interstitial;
        const size_t loads = net->LoadTimes(f).size();
        if (rewarded)
            Ads()->ShowRewardAD("x2_score", "Playground", r.Callback());
        else
            Ads()->ShowInterstitialWithoutTimer("load_menu");
        EXPECT_EQ(e->time().timeScale, 0.0f);
        Frames(1);
        EXPECT_EQ(e->time().timeScale, 1.0f);
        EXPECT_EQ(net->LoadTimes(f).size(), loads + 1);
        EXPECT_EQ(services->adStats().total.displayFailed, rewarded ? 1 : 2);
    }
    Frames(30);
    EXPECT_EQ(r.paid, 0);
}

TEST_F(ServicesFixture, TimedInterstitialsKeepTheirCooldownStrictly) {
    Install();
    Start();
    AdsManager& ads = *Ads();
    // First launch: 180 s, and the marker is stored.
    EXPECT_EQ(ads.CooldownBetweenInterstitials, 180.0f);
    EXPECT_EQ(settings.GetInt("CooldownBetweenInterstitials"), 1);
    StepTo(180.0);
    ads.ShowInterstitial("open_editor");  // exactly 180 s: not more than the cooldown
    EXPECT_FALSE(net->fullScreen());
    StepTo(180.25);
    ads.ShowInterstitial("open_editor");
    ASSERT_TRUE(net->fullScreen());
    EXPECT_EQ(ads.LastInterShown, 180.25f);
    EXPECT_EQ(ads.CooldownBetweenInterstitials, 90.0f);
    EXPECT_EQ(e->time().timeScale, 0.0f);
    Frames(1);
    EXPECT_EQ(e->time().timeScale, 1.0f);  // displayed: the game goes on behind it
    CloseAd();

    const double shown = ads.LastInterShown;
    struct Step {
        double after;
        bool shows;
    };
    for (Step st : {Step{60, false}, Step{90, false}, Step{91, true}}) {
        SCOPED_TRACE(st.after);
        StepTo(shown + st.after);
        ads.ShowInterstitial("restart_player");
        EXPECT_EQ(net->IsShowingFullScreen(), st.shows);
    }
    CloseAd();
    // Untimed: shows at once after a timed one and leaves the cooldown's clock alone.
    const float last = ads.LastInterShown;
    ads.ShowInterstitialWithoutTimer("load_menu");
    EXPECT_TRUE(net->fullScreen());
    EXPECT_EQ(ads.LastInterShown, last);
    Frames(1);
    EXPECT_EQ(EventNames(),
              (std::vector<std::string>{"inter_started", "inter_completed", "inter_started",
                                        "inter_completed", "inter_started", "inter_completed"}));
    EXPECT_EQ(Params(services->analyticsSent()[5]),
              (AnalyticsParameters{{"placement", "load_menu"}}));
    EXPECT_EQ(Counts("restart_player").refused, 2);
    EXPECT_EQ(Counts("restart_player").shown, 1);
}

TEST_F(ServicesFixture, LaterLaunchesStartWithTheShortCooldownAndRestartMovesItsClock) {
    settings.SetInt("CooldownBetweenInterstitials", 1);
    Install();
    Start();
    EXPECT_EQ(Ads()->CooldownBetweenInterstitials, 90.0f);
    StepTo(95.0);
    EXPECT_TRUE(Ads()->IsCooldownElapsed());
    Ads()->RestartInterCooldown();
    EXPECT_EQ(Ads()->LastInterShown, 95.0f);
    EXPECT_FALSE(Ads()->IsCooldownElapsed());
}

TEST_F(ServicesFixture, FailedLoadsRetryAfterDoublingDelaysAndSuccessResetsThem) {
    LocalAdSettings s = Settings();
    s.fillRate = 0;
    Install(s);
    Start();
    const double frame = ServicesFixture::kDt;
    StepTo(2 + 4 + 8 + 16 + 32 + 64 + 64 + 10);
    const std::vector<double> want = {2, 4, 8, 16, 32, 64, 64};
    for (AdFormat f : {AdFormat::Rewarded, AdFormat::Interstitial}) {
        SCOPED_TRACE(AdFormatName(f));
        std::vector<double> t = net->LoadTimes(f);
        ASSERT_GE(t.size(), want.size() + 1);
        // Each failure reaches the manager at the next frame, and a wait ends on a frame.
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(t[i + 1] - t[i], want[i] + frame, frame + 1e-6) << "retry " << i + 1;
    }
    EXPECT_EQ(Ads()->_retryRewardAttempt, 8);  // the first load and seven retries
    // A fill resets the count: the next failure waits 2 s again.
    net->settings().fillRate = 1;
    StepTo(e->time().time + 65);
    EXPECT_EQ(Ads()->_retryRewardAttempt, 0);
    ASSERT_TRUE(net->IsReady(AdFormat::Rewarded, ""));
    net->settings().fillRate = 0;
    Ads()->ShowRewardAD("x2_score", "", [] {});
    Frames(1);
    net->Close();  // closing loads the next one, which fails
    Frames(1);
    const double failedAt = net->LoadTimes(AdFormat::Rewarded).back();
    StepTo(e->time().time + 3);
    EXPECT_EQ(Ads()->_retryRewardAttempt, 2);
    EXPECT_NEAR(net->LoadTimes(AdFormat::Rewarded).back() - failedAt, 2 + frame, frame + 1e-6);
}

TEST_F(ServicesFixture, PaidImpressionsReachAttributionUnlessTheRevenueIsUnknown) {
    for (double revenue : {-1.0, 0.25}) {
        SCOPED_TRACE(revenue);
        Reset();
        LocalAdSettings s = Settings();
        s.revenue = revenue;
        s.countryCode = "NL";
        Install(s);
        Start();
        EXPECT_TRUE(attribution->started());
        Ads()->ShowInterstitialWithoutTimer("load_menu");
        Frames(2);
        // The banner's impression and the interstitial's.
        if (revenue == -1.0) {
            EXPECT_TRUE(attribution->reports().empty());
            continue;
        }
        ASSERT_EQ(attribution->reports().size(), 2u);
        const auto& reports = attribution->reports();
        const AdRevenueReport& r =
            reports[0].parameters[2].second == "load_menu" ? reports[0] : reports[1];
        EXPECT_EQ(r.networkName, LocalAdNetwork::kNetworkName);
        EXPECT_EQ(r.mediationSource, "local");
        EXPECT_EQ(r.revenue, 0.25);
        EXPECT_EQ(r.currency, "USD");
        EXPECT_EQ(r.parameters, (std::vector<std::pair<std::string, std::string>>{
                                    {"countryCode", "NL"},
                                    {"adUnitIdentifier", AdsManager::INTER_UNIT_ID},
                                    {"placement", "load_menu"},
                                    {"networkPlacement", "promo_interstitial"}}));
    }
}

TEST_F(ServicesFixture, FirstManagerWinsAndOutlivesItsScene) {
    Install();
    Start();
    AdsManager* first = Ads();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(net->initialized());
    ASSERT_TRUE(e->LoadSceneNow("Other"));  // brings a second manager
    Frames(2);
    EXPECT_EQ(Ads(), first);
    EXPECT_EQ(e->FindObjectsOfType<AdsManager>().size(), 1u);
    EXPECT_EQ(net->LoadTimes(AdFormat::Rewarded).size(), 1u);  // the copy started nothing
}

TEST_F(ServicesFixture, SwitchedOffAdvertisingLeavesNoManager) {
    struct Case {
        const char* name;
        bool isTest;
        AdsMode mode;
        std::optional<int> stored;  // "AdsEnabled"
        bool installed;
        bool stays;
    };
    const Case cases[] = {
        {"isTest", true, AdsMode::Local, std::nullopt, true, false},
        {"--ads off", false, AdsMode::Off, std::nullopt, true, false},
        {"switch off", false, AdsMode::Local, 0, true, false},
        {"no services", false, AdsMode::Local, std::nullopt, false, false},
        {"switch on", false, AdsMode::Local, 1, true, true},
        {"bad switch value", false, AdsMode::Local, 7, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        settings.DeleteAll();
        if (c.stored) settings.SetInt(kAdsEnabledKey, *c.stored);
        if (c.installed) Install(Settings(), c.mode);
        isTest = c.isTest;
        LogCapture log;
        Start();
        EXPECT_EQ(Ads() != nullptr, c.stays);
        EXPECT_EQ(e->FindObjectsOfType<AdsManager>().size(), c.stays ? 1u : 0u);
        if (c.installed)
            EXPECT_EQ(net->initialized(), c.stays);  // a removed manager starts nothing
        if (c.stored == 7) {
            EXPECT_EQ(log.Count("\"AdsEnabled\" holds 7"), 1u);
            EXPECT_EQ(settings.GetInt(kAdsEnabledKey), 1);
        }
    }
}

TEST_F(ServicesFixture, TheSwitchRemovesTheManagerAndItsBannerAndBringsThemBack) {
    Install();
    Start();
    Frames(2);
    ASSERT_TRUE(net->bannerShown());
    settings.SetInt(kAdsEnabledKey, 0);
    AdsManager::ApplyAdsSwitch(*e);
    EXPECT_EQ(Ads(), nullptr);
    EXPECT_FALSE(net->bannerShown());
    Frames(1);
    EXPECT_TRUE(e->FindObjectsOfType<AdsManager>().empty());
    settings.SetInt(kAdsEnabledKey, 1);
    AdsManager::ApplyAdsSwitch(*e);
    ASSERT_NE(Ads(), nullptr);
    Frames(3);
    EXPECT_TRUE(net->bannerShown());
}

// The pause and a full-screen advertisement both hold the clock; normal speed
// comes back only when the last of them lets go.
TEST_F(ServicesFixture, WhicheverLetsGoLastRestoresNormalSpeed) {
    Install();
    Start();
    Reward r;
    // The advertisement ends under the pause: still frozen.
    Ads()->ShowRewardAD("x2_score", "", r.Callback());
    ui->OpenClosePause(true);
    Frames(24);  // the reward is paid
    EXPECT_EQ(r.paid, 1);
    net->Close();
    Frames(1);
    EXPECT_EQ(e->time().timeScale, 0.0f);
    ui->OpenClosePause(false);
    EXPECT_EQ(e->time().timeScale, 1.0f);
    // The pause comes and goes over the advertisement: still stopped.
    Ads()->ShowRewardAD("x2_score", "", r.Callback());
    ui->OpenClosePause(true);
    ui->OpenClosePause(false);
    ui->ChangeTime2(0.5f);
    EXPECT_EQ(e->time().timeScale, 0.0f);
    Frames(24);
    EXPECT_EQ(r.paid, 2);
    EXPECT_EQ(e->time().timeScale, 1.0f);
    net->Close();
    Frames(1);
    // Slow motion chosen before an advertisement gives way to normal speed and step.
    ui->ChangeTime2(0.25f);
    Ads()->ShowInterstitialWithoutTimer("load_menu");
    Frames(1);
    EXPECT_EQ(e->time().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(e->time().fixedDeltaTime, UIController::kBaseFixedStep);
}

TEST_F(ServicesFixture, WithoutAnInterfaceTheManagerSetsTheTimeScaleItself) {
    withInterface = false;
    Install();
    Start();
    Ads()->ShowInterstitialWithoutTimer("load_menu");
    EXPECT_EQ(e->time().timeScale, 0.0f);
    Frames(1);
    EXPECT_EQ(e->time().timeScale, 1.0f);
}
