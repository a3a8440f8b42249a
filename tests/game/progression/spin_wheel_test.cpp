#include <gtest/gtest.h>

#include "game/editor/EditorStateUI.h"
#include "game/editor/Slot.h"
#include "game/progression/RewardClock.h"
#include "game/progression/SlotsRewardController.h"
#include "game/progression/SpinBadge.h"
#include "game/progression/SpinWheelController.h"
#include "platform/core/Core.h"
#include "platform/core/WallClock.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/Ui.h"

namespace ty {
namespace {

constexpr int64_t kHour = 3600;

// A wheel of three prizes (objects 6, 7, 15) with every panel piece it drives,
// on a clock pinned at noon.
struct WheelFixture : ::testing::Test {
    SettingsStore settings;
    Engine e{3};
    LocalSeconds noon = *ParseLocalTime("2026-04-01T12:00:00");
    SpinWheelController* c = nullptr;
    SpinWheel* control = nullptr;
    GameObject* timer = nullptr;
    Text* timerText = nullptr;
    GameObject* ad = nullptr;
    GameObject* button = nullptr;

    WheelFixture() {
        e.SetSettings(&settings);
        WallClockOf(e).Pin(noon, 0);
    }

    CanvasGroup* Group(const char* name) {
        auto* g = e.CreateGameObject(name)->AddComponent<CanvasGroup>();
        g->SetShown(false);
        return g;
    }

    // Builds the controller; stored keys are read as it wakes.
    void Build() {
        GameObject* root = e.CreateGameObject("Wheel");
        root->SetActive(false);
        c = root->AddComponent<SpinWheelController>();
        for (int id : {6, 7, 15}) {
            WheelPiece p;
            p.objectId = id;
            p.label = "P" + std::to_string(id);
            c->wheelPiecesAll.push_back(p);
        }
        control = e.CreateGameObject("Control")->AddComponent<SpinWheel>();
        control->spinSeconds = 1;
        c->_WheelControl = Ref<SpinWheel>(control);
        c->main = Ref<CanvasGroup>(Group("Main"));
        c->spin = Ref<CanvasGroup>(Group("Spin"));
        c->win = Ref<CanvasGroup>(Group("Win"));
        c->limit = Ref<CanvasGroup>(Group("Limit"));
        timer = e.CreateGameObject("Timer");
        timerText = timer->AddComponent<Text>();
        c->NextFreeSpinTimer = Ref<GameObject>(timer);
        c->timerText = Ref<Text>(timerText);
        ad = e.CreateGameObject("Ad");
        c->adsSpin = Ref<GameObject>(ad);
        button = e.CreateGameObject("BtnSpin");
        c->btnSpin = Ref<GameObject>(button);
        c->_iconWin = Ref<UiImage>(e.CreateGameObject("Icon")->AddComponent<UiImage>());
        root->SetActive(true);
        e.Frame(0.0);  // Start: the spin-end event and the win list
    }

    void StoreWin(int index, int64_t secondsAgo) {
        settings.SetString(SpinWheelController::WinKey(index), FormatLocalTime(noon - secondsAgo));
    }
    void Later(int64_t seconds) { WallClockOf(e).Advance(seconds); }
    std::vector<int> Wins() const {
        std::vector<int> ids;
        for (auto& p : c->winningIDs) ids.push_back(p.objectId);
        return ids;
    }
    std::vector<int> OnWheel() const {
        std::vector<int> ids;
        for (auto& p : control->pieces()) ids.push_back(p.objectId);
        return ids;
    }
    void SpinToTheEnd() {
        for (int i = 0; i < 200 && control->spinning(); ++i) e.Frame(1.0 / 60.0);
        ASSERT_FALSE(control->spinning());
    }
};

TEST(RewardClock, CountdownTakesTheLargestWholeUnit) {
    struct Case {
        int64_t left;
        const char* text;
    } cases[] = {
        {23 * kHour + 59 * 60 + 59, "23 hours 59 minutes"},
        {kHour, "1 hours 0 minutes"},
        {59 * 60 + 59, "59 minutes"},
        {60, "1 minutes"},
        {59, "59 seconds"},
        {30, "30 seconds"},
        {0, "0 seconds"},
        {-5, "0 seconds"},
    };
    for (const Case& c : cases) EXPECT_EQ(CountdownText(c.left), c.text) << c.left;
}

TEST_F(WheelFixture, FirstStartShowsNoTimerNoBadgeAndSpinsFree) {
    Build();
    c->ActiveSpinWheel(true);
    EXPECT_FALSE(timer->activeSelf());
    EXPECT_FALSE(ad->activeSelf());
    EXPECT_EQ(c->main->alpha, 1.0f);
    EXPECT_TRUE(c->main->blocksRaycasts && c->main->interactable);
    EXPECT_EQ(OnWheel().size(), 3u);

    c->Spin();
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(control->spinning());
    EXPECT_EQ(settings.GetInt("SpinAds"), 1);
    EXPECT_EQ(settings.GetString("FreeSpin"), "2026-04-01T12:00:00");
    SpinToTheEnd();

    // The drawn prize is won now, off the wheel, with the pop-up up.
    const int won = control->pieces()[size_t(control->pickedIndex())].objectId;
    EXPECT_EQ(c->wheelPiecesAll[size_t(c->currentIDWin)].objectId, won);
    EXPECT_EQ(Wins(), std::vector<int>{won});
    EXPECT_EQ(c->win->alpha, 1.0f);
    EXPECT_EQ(settings.GetString(SpinWheelController::WinKey(c->currentIDWin)),
              FormatLocalTime(WallNow(e)));
    EXPECT_EQ(c->generatedPieces.size(), 2u);
    for (auto& p : c->generatedPieces) EXPECT_NE(p.objectId, won);

    // Collecting brings the spin button back; the next spin costs an advertisement.
    c->ActiveWin(false);
    EXPECT_EQ(c->win->alpha, 0.0f);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_TRUE(ad->activeSelf());
    EXPECT_TRUE(timer->activeSelf());
    EXPECT_EQ(OnWheel().size(), 2u);
    for (int id : OnWheel()) EXPECT_NE(id, won);
    // No ads manager: the paid spin does nothing (the button stays hidden) ...
    c->Spin();
    EXPECT_FALSE(control->spinning());
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(Wins().size(), 1u);
    // ... until the wheel is opened again.
    c->ActiveSpinWheel(false);
    c->ActiveSpinWheel(true);
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(WheelFixture, ReopeningMidSpinKeepsTheButtonHidden) {
    Build();
    c->ActiveSpinWheel(true);
    c->Spin();
    c->ActiveSpinWheel(false);
    c->ActiveSpinWheel(true);
    EXPECT_FALSE(button->activeSelf());
    SpinToTheEnd();
    c->ActiveSpinWheel(true);  // the prize is still to collect
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(WheelFixture, FreeSpinCountdownAndTheDaysEnd) {
    struct Case {
        int64_t left;
        const char* text;
    } cases[] = {
        {59 * 60, "59 minutes"}, {30, "30 seconds"}, {2 * kHour + 60, "2 hours 1 minutes"}};
    Build();
    for (const Case& k : cases) {
        settings.SetInt("SpinAds", 1);
        settings.SetString("FreeSpin", FormatLocalTime(WallNow(e) - 24 * kHour + k.left));
        c->CheckTimeFreeSpin();
        EXPECT_TRUE(timer->activeSelf());
        EXPECT_EQ(timerText->text, k.text);
        EXPECT_FALSE(c->freeSpinReady());
    }
    // 30 seconds later that last day is over: the spin is free again.
    settings.SetString("FreeSpin", FormatLocalTime(WallNow(e) - 24 * kHour + 30));
    Later(30);
    c->CheckTimeFreeSpin();
    EXPECT_FALSE(timer->activeSelf());
    EXPECT_EQ(settings.GetString("FreeSpin"), "");
    EXPECT_EQ(settings.GetInt("SpinAds"), 0);
    EXPECT_TRUE(c->freeSpinReady());
}

TEST_F(WheelFixture, TheCountdownKeepsTimeWhileTheGameRuns) {
    settings.SetInt("SpinAds", 1);
    settings.SetString("FreeSpin", FormatLocalTime(noon - 24 * kHour + 90));
    Build();
    EXPECT_EQ(timerText->text, "1 minutes");
    for (int i = 0; i < 60 * 31; ++i) e.Frame(1.0 / 60.0);
    EXPECT_EQ(timerText->text, "59 seconds");
}

TEST_F(WheelFixture, AWin23HoursOldStillFreesItsSlotAndAt24HoursExpires) {
    StoreWin(1, 23 * kHour + 59 * 60);  // object 7
    LogCapture log;
    Build();
    EXPECT_EQ(Wins(), std::vector<int>{7});
    EXPECT_TRUE(log.Contains("WAIT HOUR 23"));

    // The editor's slots: 7 and 15 wait for an advertisement.
    GameObject* shop = e.CreateGameObject("Shop");
    auto* rewards = shop->AddComponent<SlotsRewardController>();
    Slot* slots[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* g = e.CreateGameObject("Slot", &shop->transform());
        slots[i] = g->AddComponent<Slot>();
        slots[i]->objectID = i == 0 ? 7 : 15;
        slots[i]->setByAds = true;
        slots[i]->adsIcon = Ref<GameObject>(e.CreateGameObject("Badge", &g->transform()));
        rewards->_SlotsObjects.emplace_back(slots[i]);
    }
    e.Frame(0.0);
    EXPECT_TRUE(slots[0]->isFreeDaily);
    EXPECT_FALSE(slots[0]->isLocked());
    EXPECT_FALSE(slots[0]->adsIcon->activeSelf());
    EXPECT_TRUE(slots[1]->isLocked());
    EXPECT_TRUE(slots[1]->adsIcon->activeSelf());

    // A minute on it is a whole day old: cleared, and back on the wheel.
    Later(60);
    log.Clear();
    c->CheckState();
    EXPECT_TRUE(log.Contains("WAIT HOUR 24"));
    EXPECT_TRUE(Wins().empty());
    EXPECT_EQ(settings.GetString(SpinWheelController::WinKey(1)), "");
    EXPECT_EQ(OnWheel().size(), 3u);
    // The scene keeps its free slot until the editor loads again.
    EXPECT_TRUE(slots[0]->isFreeDaily);
}

TEST_F(WheelFixture, AllButOnePrizeWonShowsTheAllWonNotice) {
    StoreWin(0, kHour);
    StoreWin(2, 5 * kHour);
    Build();
    c->ActiveSpinWheel(true);
    EXPECT_EQ(OnWheel(), std::vector<int>{7});
    EXPECT_EQ(c->main->alpha, 1.0f);
    EXPECT_EQ(c->limit->alpha, 1.0f);
    c->ActiveSpinWheel(false);
    EXPECT_EQ(c->main->alpha, 0.0f);
    EXPECT_EQ(c->limit->alpha, 0.0f);
}

TEST_F(WheelFixture, OneWinLeavesTheWheelOpenWithoutTheNotice) {
    StoreWin(0, kHour);
    Build();
    c->ActiveSpinWheel(true);
    EXPECT_EQ(OnWheel().size(), 2u);
    EXPECT_EQ(c->limit->alpha, 0.0f);
}

TEST_F(WheelFixture, AWinTimeInTheFutureIsNeitherCountedNorCleared) {
    StoreWin(2, -2 * kHour);
    const std::string stored = settings.GetString(SpinWheelController::WinKey(2));
    LogCapture log;
    Build();
    c->CheckState();
    EXPECT_TRUE(Wins().empty());
    EXPECT_EQ(settings.GetString(SpinWheelController::WinKey(2)), stored);
    EXPECT_EQ(OnWheel().size(), 3u);
    EXPECT_FALSE(log.Contains("WAIT HOUR"));
    // Once the clock passes it, it counts as a win of that age.
    Later(3 * kHour);
    c->CheckTime();
    EXPECT_EQ(Wins(), std::vector<int>{15});
}

TEST_F(WheelFixture, AnUnknownPieceReawardsTheLastWin) {
    Build();
    c->CheckWinID(15);
    EXPECT_EQ(c->currentIDWin, 2);
    c->ActiveWin(false);
    c->CheckWinID(999);
    EXPECT_EQ(c->currentIDWin, 2);
    EXPECT_EQ(Wins(), (std::vector<int>{15}));
}

TEST_F(WheelFixture, UnreadableStoredTimesAreDroppedAndFreeAgain) {
    settings.SetInt("SpinAds", 1);
    settings.SetString("FreeSpin", "Tuesday");
    settings.SetString(SpinWheelController::WinKey(0), "31/12/2025 10:00");
    LogCapture log;
    Build();
    EXPECT_TRUE(c->freeSpinReady());
    EXPECT_EQ(settings.GetString("FreeSpin"), "");
    EXPECT_EQ(settings.GetString(SpinWheelController::WinKey(0)), "");
    EXPECT_TRUE(Wins().empty());
    EXPECT_TRUE(log.Contains("is not a date"));
}

TEST_F(WheelFixture, TheBadgeShowsWhileAFreeSpinIsReady) {
    Build();
    GameObject* opener = e.CreateGameObject("BtnSpinWheel");
    GameObject* badge = e.CreateGameObject("Badge", &opener->transform());
    badge->SetActive(false);
    opener->AddComponent<SpinBadge>()->badge = Ref<GameObject>(badge);
    e.Frame(1.0 / 60.0);
    EXPECT_TRUE(badge->activeSelf());
    c->Spin();
    e.Frame(1.0 / 60.0);
    EXPECT_FALSE(badge->activeSelf());
    Later(24 * kHour);
    e.Frame(1.0 / 60.0);
    EXPECT_TRUE(badge->activeSelf());
}

}  // namespace
}  // namespace ty
