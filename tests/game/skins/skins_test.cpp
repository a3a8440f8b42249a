// Choosing skins: the two panels (proposal, select button, advertisement,
// unlock key) and the pick-ups in a map that never show the same skin twice.
#include <gtest/gtest.h>

#include <set>

#include "../GameFixture.h"
#include "game/maps/LevelModifiedList.h"
#include "game/skins/PlayerSkinSelector.h"
#include "game/skins/PlayerSkinUI.h"
#include "game/skins/PlayerSkinUIInGame.h"
#include "game/skins/ScinSelectorController.h"
#include "game/skins/SkinSelector.h"
#include "game/skins/SlotPlayerSkin.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/SdkServices.h"
#include "services/AdsManager.h"

namespace ty::testing {
namespace {

struct NoAnalytics : AnalyticsSink {
    void LogEvent(const AnalyticsEvent&) override {}
    void Flush() override {}
};

struct Skins : GameFixture {
    LocalAdNetwork* net = nullptr;
    SdkServices* services = nullptr;

    // The local ad network answering at once, and an ads manager in the map.
    void InstallAds() {
        LocalAdSettings s;
        s.loadDelaySeconds = 0;
        s.rewardedSeconds = 1;
        auto n = std::make_unique<LocalAdNetwork>(s);
        net = n.get();
        services = e.AddSystem(std::make_unique<SdkServices>(
            std::move(n), std::make_unique<LocalAttributionSink>(), std::make_unique<NoAnalytics>(),
            std::make_unique<LocalSocialSdk>(), AdsMode::Local));
        e.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
        Frames(2);
    }
    int Asked(const std::string& placement) {
        return services->adStats().byPlacement[placement].requests;
    }
    // Watches the advertisement to its end, so the reward is paid.
    void WatchAd() {
        Frames(15, 0.1);  // past the one-second countdown
        net->Close();
        Frames(1);
        const AdCounts& c = services->adStats().total;
        ASSERT_EQ(c.rewarded, c.shown) << c.requests << " asked, " << c.refused << " refused";
    }
    int Stored() { return settings.GetInt("PlayerSkin"); }
};

// An in-map panel of four skins; skin 2 is advertised.
struct Panel : Skins {
    PlayerSkinUIInGame* panel = nullptr;
    std::vector<SlotPlayerSkin*> slots;
    GameObject* button = nullptr;
    GameObject* badge = nullptr;
    Text* caption = nullptr;

    void Build() {
        GameObject* root = e.CreateGameObject("SkinPanel");
        panel = root->AddComponent<PlayerSkinUIInGame>();
        button = e.CreateGameObject("BtnSelect", &root->transform());
        caption = button->AddComponent<Text>();
        badge = e.CreateGameObject("Badge", &button->transform());
        panel->btnSelect = Ref<GameObject>(button);
        panel->adsIcon = Ref<GameObject>(badge);
        panel->selectText = Ref<Text>(caption);
        const char* names[] = {"Rookie", "Tomato", "Knight", "Chef"};
        for (int i = 0; i < 4; ++i) {
            GameObject* g = e.CreateGameObject(names[i], &root->transform());
            auto* s = g->AddComponent<SlotPlayerSkin>();
            s->id = i;
            s->skinName = names[i];
            s->setByAds = i == 2;
            s->selected = Ref<GameObject>(e.CreateGameObject("Frame", &g->transform()));
            s->adsIcon = Ref<GameObject>(e.CreateGameObject("Ad", &g->transform()));
            s->_PlayerSkinInGame = Ref<PlayerSkinUIInGame>(panel);
            panel->_selectedSkin.push_back(Ref<SlotPlayerSkin>(s));
            slots.push_back(s);
        }
        Frames(1);
    }
    std::vector<int> Highlighted() const {
        std::vector<int> out;
        for (auto* s : slots)
            if (s->selected->activeSelf()) out.push_back(s->id);
        return out;
    }
    int Unlocks(const std::string& key) {
        int n = 0;
        for (auto& k : LevelModifiedList::Ensure(e).UnlockedItems) n += k == key;
        return n;
    }
};

TEST_F(Panel, ResetHighlightsTheStoredSkinClampedToTheSlots) {
    const struct {
        int stored;
        int shown;
    } cases[] = {{3, 3}, {0, 0}, {4, 0}, {99, 0}, {-1, 0}};
    Build();
    for (auto c : cases) {
        SCOPED_TRACE(c.stored);
        settings.SetInt("PlayerSkin", c.stored);
        button->SetActive(true);
        panel->ResetSkinUI();
        EXPECT_EQ(panel->currentSkinSelected, c.shown);
        EXPECT_EQ(Highlighted(), std::vector<int>{c.shown});
        EXPECT_FALSE(button->activeSelf());
        EXPECT_FALSE(badge->activeSelf());
    }
}

TEST_F(Panel, PressingASlotProposesItsSkinWithTheRightCaption) {
    Build();
    EXPECT_TRUE(slots[2]->adsIcon->activeSelf());
    EXPECT_FALSE(slots[1]->adsIcon->activeSelf());
    slots[1]->SelectSkin();
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(caption->text, "SELECT");
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(Highlighted(), std::vector<int>{1});
    slots[2]->SelectSkin();
    EXPECT_EQ(caption->text, "UNLOCK");
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(panel->currentSkinSelected, 2);
    // The current skin needs no button; the proposal stays where it was.
    slots[0]->SelectSkin();
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(panel->currentSkinSelected, 2);
    EXPECT_EQ(Highlighted(), std::vector<int>{0});
    EXPECT_EQ(Stored(), 0) << "proposing stores nothing";
}

TEST_F(Panel, AFreeSkinIsGrantedAtOnceAndPutOnTheCharacter) {
    InstallAds();
    Build();
    ui->panelSkin = Ref<CanvasGroup>(e.CreateGameObject("PanelSkin")->AddComponent<CanvasGroup>());
    ui->SetActivePanelSkin(true);
    ASSERT_TRUE(ui->panelSkin->interactable);
    GameObject* before = &gm->_playerController->gameObject();
    slots[3]->SelectSkin();
    panel->GetSkin();
    EXPECT_EQ(Asked(SkinPanel::kPlacement), 0);
    EXPECT_EQ(Stored(), 3);
    EXPECT_EQ(Unlocks("Skin-Chef"), 1);
    Frames(1);
    EXPECT_NE(&gm->_playerController->gameObject(), before) << "the character was rebuilt";
    EXPECT_FALSE(ui->panelSkin->interactable) << "the panel closed";
}

TEST_F(Panel, AnAdvertisedSkinAsksEveryTimeButUnlocksItsShopKeyOnce) {
    InstallAds();
    Build();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        settings.SetInt("PlayerSkin", 0);
        panel->ResetSkinUI();
        slots[2]->SelectSkin();
        panel->GetSkin();
        EXPECT_EQ(Asked(SkinPanel::kPlacement), round);
        EXPECT_EQ(Stored(), 0) << "nothing before the reward";
        WatchAd();
        EXPECT_EQ(Stored(), 2);
        EXPECT_EQ(Unlocks("Skin-Knight"), 1);
    }
    // Without an ads manager every skin is free.
    e.Destroy(&AdsManager::instance->gameObject());
    Frames(1);
    settings.SetInt("PlayerSkin", 0);
    slots[2]->SelectSkin();
    panel->GetSkin();
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(Asked(SkinPanel::kPlacement), 2);
}

// The main menu's page drives the preview and closes the page on a grant.
TEST_F(Panel, ThePreviewFollowsTheProposalAndTheStoredSkin) {
    GameObject* root = e.CreateGameObject("MenuPanel");
    auto* menuPanel = root->AddComponent<PlayerSkinUI>();
    auto* preview = e.CreateGameObject("Preview")->AddComponent<PlayerSkinSelector>();
    for (int i = 0; i < 3; ++i) {
        preview->_playersSkin.push_back(
            Ref<GameObject>(e.CreateGameObject("Model", &preview->transform())));
        auto* s = e.CreateGameObject("Slot", &root->transform())->AddComponent<SlotPlayerSkin>();
        s->id = i;
        s->_PlayerSkin = Ref<PlayerSkinUI>(menuPanel);
        menuPanel->_selectedSkin.push_back(Ref<SlotPlayerSkin>(s));
    }
    menuPanel->_PlayerSkinSelector = Ref<PlayerSkinSelector>(preview);
    settings.SetInt("PlayerSkin", 7);  // out of range: the first skin
    Frames(1);
    EXPECT_EQ(preview->shown(), 0);
    menuPanel->_selectedSkin[2]->SelectSkin();
    EXPECT_EQ(preview->shown(), 2);
    EXPECT_FALSE(preview->_playersSkin[0]->activeSelf());
    EXPECT_TRUE(preview->_playersSkin[2]->activeSelf());
    menuPanel->ResetSkinUI();
    EXPECT_EQ(preview->shown(), 0);
    const Quaternion r0 = preview->transform().rotation();
    Frames(10);
    EXPECT_NE(preview->transform().rotation(), r0) << "the preview turns";
}

// Three pick-ups over eight models: two random, one fixed on skin 5.
struct Pickups : Skins {
    ScinSelectorController* controller = nullptr;
    std::vector<SkinSelector*> pickups;

    void Build() {
        controller = e.CreateGameObject("Skins")->AddComponent<ScinSelectorController>();
        for (int k = 1; k <= 8; ++k) controller->skinName.push_back("Skin" + std::to_string(k));
        for (int i = 0; i < 3; ++i) {
            auto* p = e.CreateGameObject("Pickup")->AddComponent<SkinSelector>();
            for (int m = 0; m < 8; ++m)
                p->_skins.push_back(Ref<GameObject>(e.CreateGameObject("Model", &p->transform())));
            if (i == 2) {
                p->isRandom = false;
                p->id = 5;
            }
            controller->_SkinSelectors.push_back(Ref<SkinSelector>(p));
            pickups.push_back(p);
        }
        Frames(1);
    }
    // Every pick-up shows exactly the model of its skin, and no two the same skin.
    void ExpectDistinctAndShown() {
        std::set<int> ids;
        for (SkinSelector* p : pickups) {
            EXPECT_GE(p->id, 1);
            EXPECT_LE(p->id, 7) << "the last model (skin 8) is never drawn";
            ids.insert(p->id);
            for (size_t m = 0; m < p->_skins.size(); ++m)
                EXPECT_EQ(p->_skins[m]->activeSelf(), static_cast<int>(m) == p->id - 1);
        }
        EXPECT_EQ(ids.size(), pickups.size());
    }
    Collider& MainBody() {
        GameObject& root = gm->_playerController->gameObject();
        auto* c = root.GetComponent<Collider>();
        return c ? *c : *root.AddComponent<CapsuleCollider>();
    }
};

TEST_F(Pickups, TakenPickupsMoveOnToASkinNoOtherShowsAndAFixedOneStays) {
    Build();
    ExpectDistinctAndShown();
    EXPECT_EQ(pickups[2]->id, 5);
    for (int take = 0; take < 40; ++take) {
        SkinSelector* p = pickups[static_cast<size_t>(take % 3)];
        const int was = p->id;
        p->SetPlayerSkin();
        EXPECT_EQ(Stored(), was);
        if (p->isRandom) EXPECT_NE(p->id, was);
        ExpectDistinctAndShown();
    }
    EXPECT_EQ(pickups[2]->id, 5);
}

TEST_F(Pickups, OnlyTheControlledCharacterTakesOneAndPaysWithAnAdvertisement) {
    Build();
    // No ads manager: walked into, the skin is put on at once.
    const int first = pickups[0]->id;
    GameObject* crate = e.CreateGameObject("Crate");
    crate->tag = "Player";  // tagged, but not the character
    pickups[0]->OnTriggerEnter(*crate->AddComponent<BoxCollider>());
    EXPECT_EQ(settings.HasKey("PlayerSkin"), false);
    pickups[0]->OnTriggerEnter(MainBody());
    EXPECT_EQ(Stored(), first);
    EXPECT_NE(pickups[0]->id, first);

    InstallAds();
    const int second = pickups[1]->id;
    pickups[1]->OnTriggerEnter(MainBody());
    EXPECT_EQ(Asked(SkinSelector::kPlacement), 1);
    EXPECT_EQ(Stored(), first) << "nothing before the reward";
    WatchAd();
    EXPECT_EQ(Stored(), second);
    ExpectDistinctAndShown();
}

}  // namespace
}  // namespace ty::testing
