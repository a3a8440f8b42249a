// The main menu as a player meets it: every button on the menu page leads
// somewhere, one page at a time, and the high score and spin badge read right.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/menus/MainMenuUI.h"
#include "game/progression/SpinWheelController.h"
#include "platform/ui/Ui.h"

using namespace ty;
using ty::test::Game;

namespace {

struct MainMenu : Game {
    MainMenuUI& Menu() { return *MainMenuUI::instance.get(); }

    struct Group {
        const char* name;
        Ref<CanvasGroup> MainMenuUI::*group;
    };
    static constexpr Group kGroups[] = {
        {"menu", &MainMenuUI::MainMenuGroup}, {"files", &MainMenuUI::FilesGroup},
        {"levels", &MainMenuUI::LevelsGroup}, {"settings", &MainMenuUI::SettingsGroup},
        {"skins", &MainMenuUI::SkinsGroup},
    };

    // Exactly `shown` is opaque, interactable and blocking; every other page
    // is transparent and lets input through.
    void ExpectOnlyPage(const std::string& shown, const std::string& when) {
        for (const Group& g : kGroups) {
            const Ref<CanvasGroup>& cg = Menu().*g.group;
            ASSERT_TRUE(cg) << g.name;
            const bool on = shown == g.name;
            EXPECT_FLOAT_EQ(cg->alpha, on ? 1.0f : 0.0f) << when << ": " << g.name;
            EXPECT_EQ(cg->interactable, on) << when << ": " << g.name;
            EXPECT_EQ(cg->blocksRaycasts, on) << when << ": " << g.name;
        }
    }
};

TEST_F(MainMenu, EveryMenuButtonOpensItsOwnPageAloneAndBackReturnsToTheMenu) {
    Load("MainMenu");
    struct Case {
        const char* button;
        const char* page;  // the group left visible
        const char* back;
    };
    const Case cases[] = {
        {"BtnLevels", "levels", "BtnLevelsBack"},
        {"BtnFiles", "files", "BtnFilesBack"},
        {"BtnSettings", "settings", "BtnSettingsBack"},
        {"BtnSkins", "skins", "BtnSkinsBack"},
    };
    ExpectOnlyPage("menu", "at start");
    for (const Case& c : cases) {
        Press(c.button);
        ExpectOnlyPage(c.page, c.button);
        // The menu's buttons lie under the page and must not react.
        EXPECT_FALSE(ui->Press("BtnPlay")) << c.button;
        Press(c.back);
        ExpectOnlyPage("menu", c.back);
    }

    // The wheel rises over the menu page instead of replacing it.
    ASSERT_TRUE(SpinWheelController::instance);
    Press("BtnSpinWheel");
    EXPECT_TRUE(SpinWheelController::instance->isOpen());
    Press("BtnSpinWheelClose");
    EXPECT_FALSE(SpinWheelController::instance->isOpen());
    ExpectOnlyPage("menu", "after the wheel");

    // No button on the menu page without a place to go: the table above,
    // the wheel, and play (which leaves the menu, tested with the loader).
    std::set<std::string> known{"BtnPlay", "BtnSpinWheel"};
    for (const Case& c : cases) known.insert(c.button);
    for (Button* b : Obj("MainMenuPage")->GetComponentsInChildren<Button>(true))
        EXPECT_TRUE(known.count(b->gameObject().name)) << b->gameObject().name << " leads nowhere";
}

TEST_F(MainMenu, HighScoreReadsWithAtLeastFourDigits) {
    struct Case {
        int stored;
        const char* shown;
    };
    for (Case c : {Case{0, "0000"}, Case{7, "0007"}, Case{999, "0999"}, Case{1000, "1000"},
                   Case{12345, "12345"}}) {
        settings.SetInt("HighScore", c.stored);
        Load("MainMenu");
        EXPECT_EQ(Obj("HighScoreValue")->GetComponent<Text>()->text, c.shown) << c.stored;
    }
}

TEST_F(MainMenu, SpinBadgeShowsWhileAFreeSpinWaitsAndGoesOnceItIsUsed) {
    Load("MainMenu");
    Transform* found = Obj("BtnSpinWheel")->transform().Find("FreeSpinBadge");
    ASSERT_NE(found, nullptr);
    GameObject* badge = &found->gameObject();
    EXPECT_TRUE(badge->activeSelf());  // first start: the first spin is free
    Press("BtnSpinWheel");
    Press("BtnSpin");
    Frames(1);
    EXPECT_FALSE(badge->activeSelf());
}

}  // namespace
