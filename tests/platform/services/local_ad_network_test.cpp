// The desktop's ad network: loads answer after their delay, notifications
// wait for the main thread's delivery, countdowns decide rewards and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/LocalAdNetwork.h"

namespace ty {
namespace {

// Every notification the network delivers, as "format what".
struct Recorder {
    std::vector<std::string> seen;
    explicit Recorder(LocalAdNetwork& net) {
        Listen(net.rewarded, "rewarded");
        Listen(net.interstitial, "interstitial");
        Listen(net.banner, "banner");
    }
    void Listen(AdNotifications& n, std::string f) {
        auto add = [this](std::string s) { seen.push_back(std::move(s)); };
        n.onLoaded.AddListener([=](const std::string&, const AdInfo&) { add(f + " loaded"); });
        n.onLoadFailed.AddListener([=](const std::string&, const AdError& e) {
            add(f + " load failed " + std::to_string(e.code));
        });
        n.onDisplayed.AddListener(
            [=](const std::string&, const AdInfo& i) { add(f + " displayed " + i.placement); });
        n.onRevenuePaid.AddListener(
            [=](const std::string&, const AdInfo&) { add(f + " revenue"); });
        n.onHidden.AddListener([=](const std::string&, const AdInfo&) { add(f + " hidden"); });
        n.onDisplayFailed.AddListener([=](const std::string&, const AdError& e, const AdInfo&) {
            add(f + " display failed " + std::to_string(e.code));
        });
        n.onRewardReceived.AddListener([=](const std::string&, const AdReward&, const AdInfo& i) {
            add(f + " reward " + i.placement);
        });
    }
    std::vector<std::string> Take() { return std::exchange(seen, {}); }
};

using Seen = std::vector<std::string>;

LocalAdSettings Quick() {
    LocalAdSettings s;
    s.loadDelaySeconds = 0.5;
    s.rewardedSeconds = 5;
    s.interstitialSeconds = 3;
    return s;
}

// Ticks `seconds` of real time in tenths, delivering after each.
void Advance(LocalAdNetwork& net, double seconds) {
    for (long n = std::lround(seconds * 10); n > 0; --n) {
        net.Tick(0.1);
        net.DeliverNotifications();
    }
}

TEST(LocalAdNetwork, LoadAnswersAfterItsDelayAndOnlyWhenDelivered) {
    struct Case {
        float fill;
        bool ready;
        const char* answer;
    };
    for (Case c :
         {Case{1.0f, true, "rewarded loaded"}, Case{0.0f, false, "rewarded load failed 204"}}) {
        SCOPED_TRACE(c.answer);
        LocalAdSettings s = Quick();
        s.fillRate = c.fill;
        LocalAdNetwork net(s);
        Recorder rec(net);
        net.Load(AdFormat::Rewarded, "unit");
        net.Tick(0.4);
        net.DeliverNotifications();
        EXPECT_FALSE(net.IsReady(AdFormat::Rewarded, "unit"));
        EXPECT_EQ(rec.Take(), Seen{});
        net.Tick(0.2);
        EXPECT_EQ(net.IsReady(AdFormat::Rewarded, "unit"), c.ready);
        EXPECT_EQ(rec.Take(), Seen{});  // posted, not yet delivered
        net.DeliverNotifications();
        EXPECT_EQ(rec.Take(), Seen{c.answer});
    }
}

TEST(LocalAdNetwork, RewardIsPaidOnceAtTheEndOfTheCountdownAndNotWhenClosedEarly) {
    struct Case {
        const char* name;
        double closeAfter;
        Seen expected;
    };
    const Case cases[] = {
        {"watched",
         6.0,
         {"rewarded displayed x2_score", "rewarded revenue", "rewarded reward x2_score",
          "rewarded hidden"}},
        {"closed early",
         2.0,
         {"rewarded displayed x2_score", "rewarded revenue", "rewarded hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalAdNetwork net(Quick());
        Recorder rec(net);
        net.Load(AdFormat::Rewarded, "");
        Advance(net, 0.5);
        rec.Take();
        net.Show(AdFormat::Rewarded, "", "x2_score");
        EXPECT_FALSE(net.IsReady(AdFormat::Rewarded, ""));  // each advertisement is shown once
        ASSERT_TRUE(net.fullScreen());
        EXPECT_TRUE(net.CanClose());  // a rewarded one can always be closed
        Advance(net, c.closeAfter);
        net.Close();
        EXPECT_FALSE(net.fullScreen());
        Advance(net, 6.0);  // nothing further comes
        EXPECT_EQ(rec.Take(), c.expected);
    }
}

TEST(LocalAdNetwork, RewardComesNoEarlierThanTheCountdown) {
    LocalAdNetwork net(Quick());
    Recorder rec(net);
    net.Load(AdFormat::Rewarded, "");
    Advance(net, 0.5);
    net.Show(AdFormat::Rewarded, "", "p");
    Advance(net, 4.8);
    EXPECT_FALSE(net.fullScreen()->rewardEarned);
    EXPECT_EQ(std::count(rec.seen.begin(), rec.seen.end(), "rewarded reward p"), 0);
    Advance(net, 0.3);
    EXPECT_TRUE(net.fullScreen()->rewardEarned);
    EXPECT_EQ(std::count(rec.seen.begin(), rec.seen.end(), "rewarded reward p"), 1);
}

TEST(LocalAdNetwork, InterstitialClosesOnlyAfterItsCountdown) {
    LocalAdNetwork net(Quick());
    Recorder rec(net);
    net.Load(AdFormat::Interstitial, "");
    Advance(net, 0.5);
    net.Show(AdFormat::Interstitial, "", "open_editor");
    Advance(net, 2.0);
    EXPECT_FALSE(net.CanClose());
    net.Close();
    EXPECT_TRUE(net.fullScreen());
    Advance(net, 1.1);
    EXPECT_TRUE(net.CanClose());
    net.Close();
    net.DeliverNotifications();
    EXPECT_FALSE(net.fullScreen());
    EXPECT_EQ(rec.Take(), (Seen{"interstitial loaded", "interstitial displayed open_editor",
                                "interstitial revenue", "interstitial hidden"}));
}

TEST(LocalAdNetwork, ShowFailsWhenNothingIsReadyOrDisplayFails) {
    LocalAdSettings failing = Quick();
    failing.failDisplay = true;
    LocalAdNetwork net(failing);
    Recorder rec(net);
    net.Show(AdFormat::Interstitial, "", "a");  // nothing loaded
    net.Load(AdFormat::Interstitial, "");
    Advance(net, 0.5);
    net.Show(AdFormat::Interstitial, "", "b");
    net.DeliverNotifications();
    EXPECT_FALSE(net.fullScreen());
    EXPECT_FALSE(net.IsReady(AdFormat::Interstitial, ""));  // a failed display uses it up
    EXPECT_EQ(rec.Take(), (Seen{"interstitial display failed -24", "interstitial loaded",
                                "interstitial display failed -23"}));
}

TEST(LocalAdNetwork, BannerShowsOnceLoadedAndAskedAndPaysOncePerShowing) {
    LocalAdNetwork net(Quick());
    Recorder rec(net);
    net.ShowBanner("");  // before it exists: nothing
    net.CreateBanner("", BannerPosition::TopCenter, Color(0, 0, 0, 1));
    Advance(net, 1.0);
    EXPECT_FALSE(net.bannerShown());
    net.ShowBanner("");
    Advance(net, 3.0);
    EXPECT_TRUE(net.bannerShown());
    EXPECT_EQ(net.bannerBackground(), Color(0, 0, 0, 1));
    net.HideBanner("");
    Advance(net, 1.0);
    EXPECT_FALSE(net.bannerShown());
    net.ShowBanner("");
    Advance(net, 1.0);
    EXPECT_EQ(rec.Take(), (Seen{"banner loaded", "banner revenue"}));
    EXPECT_EQ(net.bannerImpression(), 2);
}

TEST(LocalAdNetwork, PartialFillIsRepeatableForASeed) {
    auto draws = [](uint32_t seed) {
        LocalAdSettings s = Quick();
        s.fillRate = 0.5f;
        s.loadDelaySeconds = 0;
        s.seed = seed;
        LocalAdNetwork net(s);
        std::string out;
        for (int i = 0; i < 40; ++i) {
            net.Load(AdFormat::Rewarded, "");
            bool filled = net.IsReady(AdFormat::Rewarded, "");
            out += filled ? '1' : '0';
            if (filled) {  // use it up, so the next load draws again
                net.Show(AdFormat::Rewarded, "", "p");
                net.Close();
            }
        }
        return out;
    };
    std::string a = draws(3);
    EXPECT_EQ(a, draws(3));
    EXPECT_NE(a.find('1'), std::string::npos);
    EXPECT_NE(a.find('0'), std::string::npos);
}

}  // namespace
}  // namespace ty
