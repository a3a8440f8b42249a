// Advertising through the game's own interface: the rewarded x2 score and its
// overlay, the buttons' interstitials and events, and the switches that turn
// the services off.
#include "GameFixture.h"
#include "LocalServices.h"
#include "services/AdOverlay.h"
#include "services/AdsManager.h"
#include "services/ServiceSettings.h"

using namespace ty;
using ty::test::Game;

namespace {

struct Ads : Game {
    test::LocalServices local;
    void SetUp() override {
        Game::SetUp();
        local.Install(e);
    }
    std::string Countdown() { return Obj("AdCountdown")->GetComponent<Text>()->text; }
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const AnalyticsEvent& ev : local.analytics->logged) {
            std::string s = ev.name;
            for (auto& [k, v] : ev.parameters) s += " " + k + "=" + v;
            out.push_back(s);
        }
        return out;
    }
};

}  // namespace

TEST_F(Ads, DoubleScorePlaysTheRewardedOverlayAndPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        int closeAfterFrames;  // the countdown is 5 s of real frames
        bool paid;
    };
    for (Case c : {Case{"watched", 5 * 60 + 2, true}, Case{"closed early", 60, false}}) {
        SCOPED_TRACE(c.name);
        Load("Playground");
        ASSERT_FALSE(Shown("AdFullScreen"));
        Press("BtnX2Score");
        ASSERT_TRUE(Shown("AdFullScreen"));
        EXPECT_EQ(Obj("AdTitle")->GetComponent<Text>()->text, "Advertisement");
        EXPECT_EQ(e.time().timeScale, 0.0f);
        EXPECT_EQ(Countdown().rfind("Reward in 5 s", 0), 0u) << Countdown();
        // A finger on the ragdoll button lands on the advertisement.
        ui->Layout();
        Vector2 at = Obj("BtnRagdoll")->GetComponent<Button>()->screenRect().center();
        ui->InjectPointer(9, at, true);
        ui->InjectPointer(9, at, false);
        Frames(1);
        EXPECT_EQ(Gm()._GameState, GameState::Player);
        Frames(c.closeAfterFrames);
        EXPECT_EQ(Gm().isX2Score, c.paid);
        if (c.paid) EXPECT_EQ(Countdown().rfind("REWARD EARNED", 0), 0u) << Countdown();
        Press("BtnAdClose");
        Frames(1);
        EXPECT_FALSE(Shown("AdFullScreen"));
        EXPECT_EQ(e.time().timeScale, 1.0f);
        EXPECT_EQ(Gm().isX2Score, c.paid);
        EXPECT_EQ(Shown("X2ScoreActive"), c.paid);
        EXPECT_EQ(Shown("BtnX2Score"), !c.paid);
        EXPECT_EQ(Events().back(),
                  c.paid ? "rv_completed x2_score=Playground" : "rv_started x2_score=Playground");
    }
}

TEST_F(Ads, ButtonsSendTheirEventsAndAskForTheirInterstitials) {
    Load("Playground");
    for (const char* b : {"BtnCameraView", "BtnTimeSlider", "BtnRagdoll", "BtnRestart", "BtnEditor",
                          "BtnCloseEditor"})
        Press(b);
    // The first launch's cooldown (180 s) has not passed: asked for, not shown.
    for (const char* p : {"click_change_camera", "click_change_time_slider", "restart_player",
                          "open_editor", "close_editor"}) {
        EXPECT_EQ(local.Requests(p).requests, 1) << p;
        EXPECT_EQ(local.Requests(p).shown, 0) << p;
    }
    EXPECT_EQ(Events(), (std::vector<std::string>{"click_change_camera", "click_change_time_slider",
                                                  "activated_ragdoll scene_name=Playground",
                                                  "restart_player scene_name=Playground",
                                                  "open_editor scene_name=Playground"}));
    // Once the cooldown has passed, the editor button shows one; it closes after its countdown.
    AdsManager::instance->LastInterShown = static_cast<float>(e.time().time) - 200.0f;
    Press("BtnEditor");
    ASSERT_TRUE(Shown("AdFullScreen"));
    EXPECT_FALSE(ui->Press("BtnAdClose"));
    Frames(3 * 60 + 2);
    Press("BtnAdClose");
    EXPECT_FALSE(Shown("AdFullScreen"));
    EXPECT_EQ(local.Requests("open_editor").shown, 1);
    EXPECT_EQ(Events().back(), "inter_completed placement=open_editor");
    // Leaving for the menu: the untimed interstitial, then the menu event with the fade.
    Press("BtnCloseEditor");
    for (int i = 0; i < 400 && Shown("AdFullScreen"); ++i) Frames(1);
    Press("BtnPause");
    Press("BtnMainMenu");
    EXPECT_EQ(local.Requests("load_menu").shown, 1);
    std::vector<std::string> ev = Events();
    ASSERT_GE(ev.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(ev.end() - 3, ev.end()),
              (std::vector<std::string>{"inter_started placement=load_menu", "open_menu",
                                        "inter_completed placement=load_menu"}));
}

TEST_F(Ads, PlayingAMapFromTheMenuSendsTheLevelStartAtOnce) {
    Load("MainMenu");
    Press("BtnPlay");
    ASSERT_FALSE(local.analytics->logged.empty());
    EXPECT_EQ(Events().back(), "level_start scene_name=Playground");
    EXPECT_EQ(local.analytics->flushes, 1);
}

TEST_F(Ads, TheAdvertisementsSwitchTakesAdsAwayAndTheRewardButtonSaysSo) {
    Load("Playground");
    Frames(2);
    EXPECT_TRUE(Shown("AdBanner"));
    EXPECT_EQ(Obj("BtnX2Score/Label")->GetComponent<Text>()->text, "x2 SCORE");
    Press("BtnPause");
    Press("BtnSettings");
    Press("AdsSwitch");
    EXPECT_EQ(settings.GetInt(kAdsEnabledKey), 0);
    EXPECT_FALSE(AdsManager::instance);
    Press("BtnSettingsBack");
    Press("BtnResume");
    EXPECT_FALSE(Shown("AdBanner"));
    auto* x2 = Obj("BtnX2Score")->GetComponent<Button>();
    EXPECT_FALSE(x2->IsInteractable());
    EXPECT_EQ(Obj("BtnX2Score/Label")->GetComponent<Text>()->text, "ADS OFF");
    EXPECT_FALSE(ui->Press("BtnX2Score"));
    // Off for good: the next scene brings no manager either.
    Load("MainMenu");
    Load("Playground");
    EXPECT_FALSE(AdsManager::instance);
    // And back on from the menu's settings page.
    Load("MainMenu");
    Press("BtnSettings");
    Press("AdsSwitch");
    EXPECT_TRUE(AdsManager::instance);
    Load("Playground");
    EXPECT_TRUE(Obj("BtnX2Score")->GetComponent<Button>()->IsInteractable());
}
