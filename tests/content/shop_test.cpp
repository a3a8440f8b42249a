// The shop's three tabs and the offer pop-up in a map scene, with the local
// ad network: what is free, what asks for an advertisement, what a reward
// unlocks and gives, and what the offers draw.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "LocalServices.h"
#include "content/Cars.h"
#include "content/Humanoid.h"
#include "content/ShopInterface.h"
#include "content/Weapons.h"
#include "game/maps/LevelModifiedList.h"
#include "game/player/PlayerController.h"
#include "game/shop/PanelOffer.h"
#include "game/shop/PanelShop.h"
#include "game/shop/SlotItem.h"
#include "game/weapons/WeaponController.h"
#include "platform/services/LocalAdNetwork.h"
#include "services/AdsManager.h"
#include "vehicles/RoadgripVehicleController.h"

using namespace ty;
using ty::test::Game;

namespace {

struct Shop : Game {
    test::LocalServices local;
    void SetUp() override {
        Game::SetUp();
        local.Install(e);
        local.net->settings().rewardedSeconds = 0.1;
        Load("Playground");
    }
    PanelShop& Panel() { return *PanelShop::instance.get(); }
    PanelOffer& Offer() { return *PanelOffer::instance.get(); }
    SlotItem& SlotOf(SlotType type, int index) {
        return *Panel().Slots(type)[static_cast<size_t>(index)];
    }
    // Lets the advertisement run out its countdown, then closes it.
    void Watch() {
        Frames(12);
        local.net->Close();
        Frames(2);
    }
    int Requests(const char* placement) { return local.Requests(placement).requests; }
    std::vector<std::string> Keys() {
        LevelModifiedList* l = LevelModifiedList::instance.get();
        return l ? l->UnlockedItems : std::vector<std::string>{};
    }
    int HeldWeapon() {
        PlayerController* pc = Gm()._playerController.get();
        return pc && pc->_WeaponController ? pc->_WeaponController->heldId() : -1;
    }
    size_t Cars() { return e.FindObjectsOfType<RoadgripVehicleController>().size(); }
    std::vector<std::string> ItemEvents() {
        std::vector<std::string> out;
        for (const AnalyticsEvent& ev : local.analytics->logged)
            if (ev.name.rfind("rv_", 0) != 0 && ev.name.rfind("inter", 0) != 0)
                out.push_back(ev.name);
        return out;
    }
};

}  // namespace

TEST_F(Shop, TabsHoldOneSlotPerSkinWeaponAndCarAndSwitchPages) {
    EXPECT_EQ(Panel().Slots(SlotType::Skin).size(), content::Skins().size());
    EXPECT_EQ(Panel().Slots(SlotType::Weapon).size(), size_t{content::kWeaponCount});
    EXPECT_EQ(Panel().Slots(SlotType::Car).size(), content::CarTemplates(e).size());
    EXPECT_EQ(SlotOf(SlotType::Weapon, 0).unlockKey(), "Weapon-GuitarGun");
    EXPECT_EQ(SlotOf(SlotType::Skin, 1).unlockKey(), "Skin-" + content::Skins()[1].name);
    EXPECT_EQ(content::ShopLabel("ExplodingDuckGun"), "EXPLODING DUCK GUN");

    Press("BtnShop");
    struct Tab {
        const char* button;
        const char* shown;
    };
    for (Tab t : {Tab{"BtnShopWeapons", "ShopWeaponPage"}, Tab{"BtnShopCars", "ShopCarPage"},
                  Tab{"BtnShopSkins", "ShopSkinPage"}}) {
        Press(t.button);
        for (const char* page : {"ShopSkinPage", "ShopWeaponPage", "ShopCarPage"})
            EXPECT_EQ(Shown(page), std::string(page) == t.shown) << t.button << " " << page;
    }
    EXPECT_EQ(Obj("BtnShopWeapons/Caption"), nullptr);
}

// The worn skin is never charged, in the shop or as an offer, also when it was
// never unlocked this run; the others ask for "get_skin" and show the badge.
TEST_F(Shop, TheWornSkinIsFreeAndTheOthersAsk) {
    settings.SetInt("PlayerSkin", 2);
    Press("BtnShop");
    EXPECT_TRUE(SlotOf(SlotType::Skin, 2).currentIcon->activeSelf());
    EXPECT_FALSE(SlotOf(SlotType::Skin, 2).adsIcon->activeSelf());
    EXPECT_TRUE(SlotOf(SlotType::Skin, 1).adsIcon->activeSelf());
    EXPECT_FALSE(SlotOf(SlotType::Skin, 1).currentIcon->activeSelf());

    Press("BtnShopSkin2");
    EXPECT_EQ(Requests("get_skin"), 0);
    EXPECT_FALSE(Panel().isOpen());
    EXPECT_EQ(Keys(), std::vector<std::string>{"Skin-" + content::Skins()[2].name});
    EXPECT_EQ(Gm().characterID, 2);

    Press("BtnShop");
    Press("BtnShopSkin1");
    EXPECT_EQ(Requests("get_skin"), 1);
    EXPECT_EQ(settings.GetInt("PlayerSkin", -1), 2);  // nothing before the reward
    Watch();
    EXPECT_EQ(settings.GetInt("PlayerSkin", -1), 1);
    EXPECT_EQ(Gm().characterID, 1);
    EXPECT_EQ(ItemEvents(), (std::vector<std::string>{"set_skin", "set_skin"}));

    // As an offer the worn skin is still free; any other offered skin asks.
    Offer().ActiveOffer(true);
    auto skin = std::find_if(Offer().offers().begin(), Offer().offers().end(),
                             [](const Ref<SlotItem>& o) { return o->_SlotType == SlotType::Skin; });
    ASSERT_NE(skin, Offer().offers().end());
    settings.SetInt("PlayerSkin", (*skin)->id);
    (*skin)->CheckAds();
    EXPECT_FALSE((*skin)->adsIcon->activeSelf());
    (*skin)->ActionButton();
    EXPECT_EQ(Requests("get_skin_offer"), 0);
    EXPECT_FALSE(Offer().isOpen());
}

// A weapon asks once; once unlocked every press gives it again at once. A second
// reward for the same slot adds no second key.
TEST_F(Shop, AnUnlockedWeaponIsGivenOnEveryPressWithoutAnotherAd) {
    Press("BtnShop");
    Press("BtnShopWeapons");
    Press("BtnShopWeapon1");
    EXPECT_EQ(Requests("set_weapon"), 1);
    EXPECT_EQ(HeldWeapon(), -1);
    EXPECT_TRUE(Panel().isOpen());
    Watch();
    EXPECT_EQ(HeldWeapon(), content::kPortalGunId);
    EXPECT_FALSE(Panel().isOpen());
    EXPECT_EQ(Keys(), std::vector<std::string>{"Weapon-PortalGun"});
    EXPECT_TRUE(SlotOf(SlotType::Weapon, 1).unlockedIcon->activeSelf());
    EXPECT_FALSE(SlotOf(SlotType::Weapon, 1).adsIcon->activeSelf());

    for (int round = 0; round < 2; ++round) {
        Press("BtnDrop");
        ASSERT_EQ(HeldWeapon(), -1);
        Press("BtnShop");
        Press("BtnShopWeapons");
        Press("BtnShopWeapon1");
        EXPECT_EQ(HeldWeapon(), content::kPortalGunId) << round;
    }
    EXPECT_EQ(Requests("set_weapon"), 1);
    SlotOf(SlotType::Weapon, 1).SetWeapon();  // a late second reward
    EXPECT_EQ(Keys(), std::vector<std::string>{"Weapon-PortalGun"});
    EXPECT_EQ(ItemEvents(), (std::vector<std::string>(4, "set_weapon")));
}

TEST_F(Shop, ACarStandsInFrontOfTheCharacterOnEveryPressAndSendsNoItemEvent) {
    const size_t before = Cars();
    Press("BtnShop");
    Press("BtnShopCars");
    Press("BtnShopCar0");
    EXPECT_EQ(Cars(), before);
    Watch();
    ASSERT_EQ(Cars(), before + 1);
    const Vector3 player = Gm().currentPlayer->transform().position();
    for (RoadgripVehicleController* c : e.FindObjectsOfType<RoadgripVehicleController>())
        EXPECT_LT(Vector3::Distance(c->transform().position(), player), 4.0f);
    Press("BtnShop");
    Press("BtnShopCars");
    Press("BtnShopCar0");
    EXPECT_EQ(Cars(), before + 2);
    EXPECT_EQ(Requests("set_car"), 1);
    EXPECT_EQ(Keys(), std::vector<std::string>{"Car-Sedan"});
    EXPECT_TRUE(ItemEvents().empty());
    std::vector<std::string> ads;
    for (const AnalyticsEvent& ev : local.analytics->logged)
        if (ev.name.rfind("rv_", 0) == 0)
            for (const auto& [placement, item] : ev.parameters)
                ads.push_back(ev.name + " " + placement + "=" + item);
    EXPECT_EQ(ads, (std::vector<std::string>{"rv_started set_car=Car-Sedan",
                                             "rv_completed set_car=Car-Sedan"}));
}

// No advertisement ready: the press does nothing and can be repeated; without an
// ads manager everything is free.
TEST_F(Shop, NoAdReadyDoesNothingAndNoAdsManagerGivesEverything) {
    // The advertisement loaded at the start is watched, and no other ever loads.
    local.net->settings().fillRate = 0;
    Press("BtnShop");
    Press("BtnShopWeapons");
    Press("BtnShopWeapon2");
    Watch();
    ASSERT_EQ(HeldWeapon(), content::kPlungerGunId);
    Press("BtnDrop");
    Press("BtnShop");
    Press("BtnShopWeapons");
    Press("BtnShopWeapon3");
    Frames(12);
    EXPECT_EQ(HeldWeapon(), -1);
    EXPECT_TRUE(Panel().isOpen());
    EXPECT_EQ(Keys(), std::vector<std::string>{"Weapon-PlungerGun"});

    if (AdsManager* m = AdsManager::instance.get()) e.Destroy(&m->gameObject());
    Frames(1);
    ASSERT_FALSE(AdsManager::instance);
    Press("BtnShopWeapon3");
    EXPECT_EQ(HeldWeapon(), content::kBalloonGunId);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"Weapon-PlungerGun", "Weapon-BalloonGun"}));
}

// Every opening draws a new set: never a tab's first slot, never one item twice,
// each copy an offer; a kind too short for two offers gives what it has.
TEST_F(Shop, OffersRedrawOnEveryOpeningWithoutFirstSlotsOrRepeats) {
    std::set<std::pair<int, int>> seen;
    std::set<std::vector<std::pair<int, int>>> sets;
    for (int opening = 0; opening < 40; ++opening) {
        Offer().ActiveOffer(true);
        Frames(1);
        std::vector<std::pair<int, int>> drawn;
        for (const Ref<SlotItem>& o : Offer().offers()) {
            ASSERT_TRUE(o);
            EXPECT_TRUE(o->isOffer && o->setByAds);
            EXPECT_NE(o->id, 0);
            drawn.emplace_back(static_cast<int>(o->_SlotType), o->id);
        }
        const std::set<std::pair<int, int>> unique(drawn.begin(), drawn.end());
        EXPECT_EQ(unique.size(), drawn.size());
        for (SlotType kind : {SlotType::Skin, SlotType::Weapon, SlotType::Car}) {
            const int available = static_cast<int>(Panel().Slots(kind).size()) - 1;
            EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                                    [&](auto& d) { return d.first == static_cast<int>(kind); }),
                      std::min(PanelOffer::kPerKind, available));
        }
        // Only this opening's copies are left in the pop-up.
        EXPECT_EQ(Offer().content->transform().childCount(), static_cast<int>(drawn.size()));
        seen.insert(drawn.begin(), drawn.end());
        sets.insert(drawn);
    }
    EXPECT_GT(sets.size(), 10u);
    for (SlotType kind : {SlotType::Skin, SlotType::Weapon, SlotType::Car})
        for (int i = 1; i < static_cast<int>(Panel().Slots(kind).size()); ++i)
            EXPECT_TRUE(seen.count({static_cast<int>(kind), i}))
                << static_cast<int>(kind) << " " << i;
}

// An offer asks even for an item unlocked this run, closes the pop-up after the
// reward (not the shop, and with no cancel), and adds no second key.
TEST_F(Shop, AnOfferAlwaysAsksAndClosesOnlyItself) {
    Offer().ActiveOffer(true);
    SlotItem* weapon = nullptr;
    for (const Ref<SlotItem>& o : Offer().offers())
        if (o->_SlotType == SlotType::Weapon) weapon = o.get();
    ASSERT_NE(weapon, nullptr);
    LevelModifiedList::Ensure(e).AddItem(weapon->unlockKey());
    weapon->CheckAds();
    EXPECT_TRUE(weapon->adsIcon->activeSelf());
    EXPECT_TRUE(SlotOf(SlotType::Weapon, weapon->id).isFree());
    const int id = weapon->id;
    ui->Layout();
    const Vector2 at = weapon->GetComponent<Button>()->screenRect().center();
    ui->InjectPointer(3, at, true);
    ui->InjectPointer(3, at, false);
    Frames(1);
    EXPECT_EQ(Requests("set_weapon_offer"), 1);
    EXPECT_EQ(Requests("set_weapon"), 0);
    EXPECT_TRUE(Offer().isOpen());
    Watch();
    EXPECT_EQ(HeldWeapon(), id);
    EXPECT_FALSE(Offer().isOpen());
    const std::vector<std::string> keys = Keys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), SlotOf(SlotType::Weapon, id).unlockKey()), 1);
    std::vector<std::string> events = ItemEvents();
    EXPECT_EQ(events, (std::vector<std::string>{"offer_start", "set_weapon"}));

    Press("BtnShop");
    Press("BtnOffers");
    EXPECT_FALSE(Panel().isOpen());
    EXPECT_TRUE(Offer().isOpen());
    Press("BtnOfferClose");
    EXPECT_FALSE(Offer().isOpen());
    EXPECT_EQ(ItemEvents().back(), "offer_cancel");
}
