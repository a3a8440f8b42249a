// The skin pages as a player uses them: the main menu's page with its preview,
// and the panel inside a map, pressed by name.
#include <gtest/gtest.h>

#include <set>

#include "GameFixture.h"
#include "content/Humanoid.h"
#include "game/maps/LevelModifiedList.h"
#include "game/menus/MainMenuUI.h"
#include "game/player/PlayerController.h"
#include "game/skins/PlayerSkinSelector.h"
#include "game/skins/ScinSelectorController.h"
#include "game/skins/SkinSelector.h"

namespace ty::test {
namespace {

int SkinIndex(const char* name) {
    const auto& skins = content::Skins();
    for (size_t i = 0; i < skins.size(); ++i)
        if (skins[i].name == name) return static_cast<int>(i);
    ADD_FAILURE() << "no skin " << name;
    return 0;
}

std::string Slot(const char* name) { return "BtnSkin" + std::to_string(SkinIndex(name)); }

TEST_F(Game, TheMenusSkinPageGrantsAFreeSkinAndForgetsAProposalWhenClosed) {
    Load("MainMenu");
    auto* preview = e.FindObjectOfType<PlayerSkinSelector>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->_playersSkin.size(), content::Skins().size());
    Press("BtnSkins");
    EXPECT_FALSE(Shown("BtnSelectSkin")) << "the current skin needs no button";
    Press(Slot("Chef").c_str());
    ASSERT_TRUE(Shown("BtnSelectSkin"));
    EXPECT_EQ(preview->shown(), SkinIndex("Chef"));
    Press("BtnSelectSkin");
    EXPECT_EQ(settings.GetInt("PlayerSkin"), SkinIndex("Chef"));
    EXPECT_TRUE(LevelModifiedList::Ensure(e).isItemUnlocked("Skin-Chef"));
    EXPECT_FALSE(MainMenuUI::instance->SkinsGroup->interactable) << "granting closes the page";

    // A proposal left with BACK is gone when the page opens again.
    Press("BtnSkins");
    Press(Slot("Lime").c_str());
    EXPECT_EQ(preview->shown(), SkinIndex("Lime"));
    Press("BtnSkinsBack");
    EXPECT_EQ(preview->shown(), SkinIndex("Chef"));
    Press("BtnSkins");
    EXPECT_FALSE(Shown("BtnSelectSkin"));
    EXPECT_EQ(settings.GetInt("PlayerSkin"), SkinIndex("Chef"));
}

TEST_F(Game, TheMapsSkinPanelPutsTheSkinOnAndItsPickupsShowDifferentSkins) {
    Load("Playground");
    ASSERT_TRUE(ScinSelectorController::instance);
    std::set<int> shown;
    for (auto& p : ScinSelectorController::instance->_SkinSelectors) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->_skins.size(), content::Skins().size() - 1);
        shown.insert(p->id);
    }
    EXPECT_EQ(shown.size(), ScinSelectorController::instance->_SkinSelectors.size());
    EXPECT_EQ(shown.count(SkinIndex("Zombie")), 1u) << "the fixed zombie pick-up";

    ASSERT_TRUE(Ui().SkinLight);
    EXPECT_TRUE(Ui().SkinLight->activeSelf()) << "the skin button is lit until first opened";
    Press("BtnMapSkins");
    EXPECT_FALSE(Ui().SkinLight->activeSelf());
    Press(Slot("Robot").c_str());
    ASSERT_TRUE(Shown("BtnSelectSkin"));
    EXPECT_TRUE(Ui().panelSkin->interactable);
    Press("BtnSkinPanelClose");
    EXPECT_FALSE(Ui().panelSkin->interactable);
    EXPECT_EQ(settings.GetInt("PlayerSkin"), 0) << "closing grants nothing";
    Press("BtnMapSkins");
    EXPECT_FALSE(Ui().SkinLight->activeSelf()) << "once out, it stays out";
    Press(Slot("Chef").c_str());
    Press("BtnSelectSkin");
    Frames(2);
    EXPECT_EQ(Gm().characterID, SkinIndex("Chef"));
    EXPECT_EQ(Gm()._playerController->gameObject().name.rfind("Character.Chef", 0), 0u)
        << Gm()._playerController->gameObject().name;
}

}  // namespace
}  // namespace ty::test
