// The map screens and dialogs over a real data folder: the level panel and MY
// MAPS in the main menu, the variant lock of one app run, the pause menu's save
// dialog, and a map scene that cannot open its map.
#include <filesystem>
#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "LocalServices.h"
#include "game/flow/NoticeBanner.h"
#include "game/maps/FileManager.h"
#include "game/maps/FilesInit.h"
#include "game/maps/JsonSaveLoad.h"
#include "game/maps/LevelCodec.h"
#include "game/maps/LevelModifiedList.h"
#include "game/maps/LevelPanel.h"
#include "game/maps/MapFolders.h"
#include "game/maps/MapLibrary.h"
#include "game/menus/MainMenuUI.h"
#include "platform/io/Base64.h"
#include "platform/io/Files.h"
#include "platform/io/TempDir.h"
#include "platform/render/UiSprites.h"
#include "services/AdsManager.h"
#include "voxel/data/VoxelParser.h"

using namespace ty;
using ty::test::Game;

namespace {

struct Maps : Game {
    ty::testing::TempDir data;
    void SetUp() override {
        Game::SetUp();
        Folders(e);
    }
    // Maps under `data`, shipped maps and models from the build's package folder.
    void Folders(Engine& en, const std::string& dir = {}) {
        MapFolders::Set(en, {dir.empty() ? data.Path() : dir, TY_ASSET_BUILD_DIR});
        VoxelParser::SetPackageDataFolder(en, TY_ASSET_BUILD_DIR);
    }
    std::string Path(const std::string& scene, const std::string& map) {
        return MapFilePath(data.Path(), scene, map);
    }
    // An own map of `scene` as the game writes it, with a 2 x 2 thumbnail when asked.
    void WriteMap(const std::string& scene, const std::string& map, bool thumbnail = false) {
        Level level;
        level.Scene = scene;
        if (thumbnail) {
            RgbaImage img{2, 2, std::vector<uint8_t>(16, 200)};
            level.LevelImage = Base64Of(EncodePng(img));
        }
        ASSERT_TRUE(files::CreateDirectory(MapFolder(data.Path(), scene)));
        ASSERT_TRUE(files::WriteText(Path(scene, map), EncodeLevelFile(level)));
    }
    static std::string Base64Of(const std::vector<uint8_t>& bytes);
    MainMenuUI& Menu() { return *MainMenuUI::instance.get(); }
    LevelPanel& Panel() { return *Menu()._LevelPanel.get(); }
    FileManager& Files() { return *Menu()._FileManager.get(); }
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (auto& s : Panel()._FilesInit->_FileSlots)
            if (s) out.push_back(s->fileName + (s->modInfo->activeSelf() ? " [AD]" : ""));
        return out;
    }
    std::vector<std::string> FolderLabels() {
        std::vector<std::string> out;
        for (auto& f : Files()._FolderSlots) out.push_back(f->fileNameText->text);
        return out;
    }
    std::vector<std::string> OwnRows() {
        std::vector<std::string> out;
        for (auto& s : Files()._FileSlots)
            if (s && s->gameObject().activeSelf()) out.push_back(s->fileName);
        return out;
    }
    void OpenScene(const char* scene) {
        Press("BtnLevels");
        Press((std::string("BtnScene") + scene).c_str());
        Press("BtnLevelOpen");
    }
    std::string PlayLabel() { return Panel().btnLoadText->text; }
};

}  // namespace

std::string Maps::Base64Of(const std::vector<uint8_t>& bytes) { return Base64Encode(bytes); }

TEST_F(Maps, ShippedMapsAreListedToPlayButNeverCountedOrListedAsOwn) {
    Load("MainMenu");
    // The menu installed every scene's shipped maps; none of them is the player's.
    Press("BtnFiles");
    EXPECT_EQ(FolderLabels(),
              (std::vector<std::string>{"Cliffs (0)", "Playground (0)", "Street (0)"}));
    Press("BtnFolderStreet");
    Press("BtnOpenFolder");
    EXPECT_TRUE(OwnRows().empty());
    Press("BtnCloseFolder");
    Press("BtnFilesBack");

    OpenScene("Street");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Street Default", "Street Modified [AD]"}));
    // The scene's picture stands in while no map is chosen.
    EXPECT_EQ(Panel().selectedLevelImage->sprite, "scene-Street");
    ASSERT_NE(UiSprites::Of(e).Find("scene-Street"), nullptr);
}

TEST_F(Maps, ChoosingAMapShowsItsThumbnailOrTheScenePictureAndItsPlayLabel) {
    WriteMap("Playground", "Pictured", true);
    WriteMap("Playground", "Plain");
    Load("MainMenu");
    OpenScene("Playground");
    ASSERT_EQ(Rows(), (std::vector<std::string>{"Pictured", "Plain", "Playground Default",
                                                "Playground Modified [AD]"}));
    struct Case {
        const char* row;
        const char* picture;
        const char* label;
        bool adBadge;
    };
    for (Case c : {Case{"MapRow0", LevelPanel::kPreviewSprite, "PLAY", false},
                   Case{"MapRow1", "scene-Playground", "PLAY", false},
                   Case{"MapRow3", "scene-Playground", "UNLOCK", true},
                   Case{"MapRow2", "scene-Playground", "PLAY", false}}) {
        SCOPED_TRACE(c.row);
        Press(c.row);
        EXPECT_EQ(Panel().selectedLevelImage->sprite, c.picture);
        EXPECT_EQ(PlayLabel(), c.label);
        EXPECT_EQ(Panel().adsLevelIcon->activeSelf(), c.adBadge);
    }
    const UiSprites::Entry* thumb = UiSprites::Of(e).Find(LevelPanel::kPreviewSprite);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->image.width, 2);
    // Back to the scene list forgets the file.
    Press("BtnLevelFolderBack");
    EXPECT_EQ(Menu().currentFileSelected, "");
    EXPECT_FALSE(Panel().btnPlay->activeSelf());
    EXPECT_EQ(Panel().currentSlotIDSelected, -1);
}

TEST_F(Maps, PlayingStoresTheMapAndOpensItInItsScene) {
    Load("MainMenu");
    OpenScene("Cliffs");
    Press("MapRow1");  // Cliffs Modified: no ads manager here, so it plays at once
    Press("BtnLevelPlay");
    Frames(80);
    ASSERT_EQ(e.activeScene().name(), "Cliffs");
    EXPECT_EQ(settings.GetString("FileName"), "Cliffs Modified");
    JsonSaveLoad* doc = JsonSaveLoad::instance.get();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->openError(), "");
    EXPECT_EQ(doc->_Level.Objects.size(), 6u);
    ASSERT_NE(LevelModifiedList::instance.get(), nullptr);
    EXPECT_TRUE(LevelModifiedList::instance->isLevelOpened("Cliffs Modified"));
}

// Unlock with the advertisement, leave, come back: still open. A new run of the
// app (a new engine) has it locked again.
TEST_F(Maps, AVariantMapUnlocksOncePerRunOfTheApp) {
    test::LocalServices local;
    local.Install(e);
    Load("MainMenu");
    OpenScene("Playground");
    Press("MapRow1");
    ASSERT_EQ(PlayLabel(), "UNLOCK");
    Press("BtnLevelPlay");
    ASSERT_TRUE(Shown("AdFullScreen"));
    Frames(5 * 60 + 2);
    Press("BtnAdClose");
    Frames(80);
    ASSERT_EQ(e.activeScene().name(), "Playground");
    EXPECT_EQ(local.Requests("load_map").rewarded, 1);

    ASSERT_TRUE(e.LoadSceneNow("MainMenu"));
    Frames(2);
    OpenScene("Playground");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Playground Default", "Playground Modified"}));
    Press("MapRow1");
    EXPECT_EQ(PlayLabel(), "PLAY");
    EXPECT_FALSE(Panel().adsLevelIcon->activeSelf());

    // Nothing of the unlock is stored; the next run of the app, over the same data
    // folder, starts locked.
    EXPECT_EQ(settings.ToJson().dump().find("Level-"), std::string::npos);
    TearDown();
    struct NextRun : Maps {
        void TestBody() override {}
    } next;
    next.Game::SetUp();
    next.Folders(next.e, data.Path());
    next.Load("MainMenu");
    next.OpenScene("Playground");
    next.Press("MapRow1");
    EXPECT_EQ(next.PlayLabel(), "UNLOCK");
    next.TearDown();
}

TEST_F(Maps, MyMapsDeletesOwnMapsOnlyAndANameHoldingDotLevelDeletesNothing) {
    WriteMap("Playground", "Solo");
    WriteMap("Cliffs", "Ski.level jump");
    Load("MainMenu");
    Press("BtnFiles");
    EXPECT_EQ(FolderLabels(),
              (std::vector<std::string>{"Cliffs (1)", "Playground (1)", "Street (0)"}));

    // The row's name lost its ".level": it names no file, and deleting it removes nothing.
    Press("BtnFolderCliffs");
    Press("BtnOpenFolder");
    ASSERT_EQ(OwnRows(), (std::vector<std::string>{"Ski jump"}));
    Press("MyMapRow0");
    Press("BtnDeleteMap");
    EXPECT_TRUE(OwnRows().empty());
    EXPECT_TRUE(files::Exists(Path("Cliffs", "Ski.level jump")));
    Press("BtnCloseFolder");

    // The last own map goes; shipped maps stay.
    Press("BtnFolderPlayground");
    Press("BtnOpenFolder");
    ASSERT_EQ(OwnRows(), (std::vector<std::string>{"Solo"}));
    EXPECT_FALSE(Shown("BtnDeleteMap"));
    Press("MyMapRow0");
    Press("BtnDeleteMap");
    EXPECT_TRUE(OwnRows().empty());
    EXPECT_FALSE(files::Exists(Path("Playground", "Solo")));
    EXPECT_TRUE(files::Exists(Path("Playground", "Playground Default")));
    Press("BtnCloseFolder");
    EXPECT_EQ(FolderLabels(),
              (std::vector<std::string>{"Cliffs (1)", "Playground (0)", "Street (0)"}));
}

TEST_F(Maps, TheSaveDialogRefusesBadNamesAndSaysSavedOnlyOnceTheFileIsWritten) {
    settings.SetString("FileName", "Playground Default");
    Load("Playground");
    Press("BtnPause");
    Press("BtnSave");  // no ads manager: the dialog opens at once
    ASSERT_TRUE(Shown("PanelSave"));
    EXPECT_EQ(Ui()._InputField->text(), "");  // never prefilled with a shipped name
    Ui().isNeedSave = true;
    struct Case {
        std::string name, message;
    };
    const Case refused[] = {
        {"", "Enter map name!"},
        {"My dEfault", "Rename map without \"default\" !"},
        {"Default modified", "Rename map without \"modified\" !"},
        {"up/out", "Map name cannot hold / or \\ !"},
        {"back\\slash", "Map name cannot hold / or \\ !"},
        {"a..b", "Map name cannot hold \"..\" !"},
        {"bell\x07", "Map name cannot hold control characters!"},
        {std::string(65, 'x'), "Map name is longer than 64 characters!"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ui->EnterText("MapNameField", c.name));
        Press("BtnSaveConfirm");
        EXPECT_EQ(Obj("ErrorText")->GetComponent<Text>()->text, c.message);
        EXPECT_TRUE(Shown("PanelSave"));
        EXPECT_TRUE(Ui().isNeedSave);
        Press("BtnErrorOk");
    }
    EXPECT_EQ(data.Entries().size(), 0u) << "a refused name wrote something";

    // An own map's name is saved, and saved again over without asking.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(ui->EnterText("MapNameField", "My Track"));
        Press("BtnSaveConfirm");
        EXPECT_EQ(Obj("ErrorText")->GetComponent<Text>()->text, "Map saved with name: My Track");
        EXPECT_FALSE(Shown("PanelSave"));
        EXPECT_TRUE(Shown("PanelMenu"));
        EXPECT_FALSE(Ui().isNeedSave);
        Press("BtnErrorOk");
        if (round == 0) Press("BtnSave");
    }
    std::string error;
    auto saved = ReadLevelFile(Path("Playground", "My Track"), &error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(saved->Scene, "Playground");
    // After the save, leaving goes straight to the menu.
    Press("BtnMainMenu");
    EXPECT_FALSE(Shown("PanelExitWithoutSave"));
}

TEST_F(Maps, TheFieldStartsWithTheOpenMapsOwnName) {
    WriteMap("Street", "Rooftop");
    settings.SetString("FileName", "Rooftop");
    Load("Street");
    EXPECT_EQ(Ui()._InputField->text(), "Rooftop");
}

TEST_F(Maps, SaveAndExitAutosavesAndClearingAsksFirst) {
    settings.SetString("FileName", "Street Modified");
    Load("MainMenu");  // installs the shipped maps
    Load("Street");
    ASSERT_EQ(JsonSaveLoad::instance->_Level.Objects.size(), 6u);
    Press("BtnPause");
    Press("BtnClearMap");
    EXPECT_TRUE(Shown("PanelQuestionDeleteAll"));
    Press("BtnClearNo");
    EXPECT_FALSE(Shown("PanelQuestionDeleteAll"));
    Press("BtnClearMap");
    Press("BtnClearYes");
    EXPECT_FALSE(Shown("PanelQuestionDeleteAll"));
    EXPECT_TRUE(JsonSaveLoad::instance->_Level.Objects.empty());

    Ui().isNeedSave = true;
    const std::string shipped = *files::ReadText(Path("Street", "Street Modified"));
    Press("BtnMainMenu");
    ASSERT_TRUE(Shown("PanelExitWithoutSave"));
    Press("BtnExitWithSave");
    Frames(80);
    EXPECT_EQ(e.activeScene().name(), "MainMenu");
    EXPECT_TRUE(files::Exists(Path("Street", "Street AUTOSAVE")));
    EXPECT_EQ(*files::ReadText(Path("Street", "Street Modified")), shipped);
}

TEST_F(Maps, CtrlSSavesOwnMapsInPlaceAndShippedOnesToTheirAutosave) {
    Input& in = *e.GetSystem<Input>();
    auto ctrlS = [&] {
        in.InjectKey(Key::Ctrl, true);
        Tap(Key::S);
        in.InjectKey(Key::Ctrl, false);
        Frames(1);
    };
    WriteMap("Street", "Rooftop");
    settings.SetString("FileName", "Rooftop");
    Load("Street");
    JsonSaveLoad::instance->_Level.EditDate = "edited";
    Ui().isNeedSave = true;
    ctrlS();
    ASSERT_TRUE(NoticeBanner::instance);
    EXPECT_EQ(NoticeBanner::instance->lastMessage(), "Map saved with name: Rooftop");
    EXPECT_FALSE(Ui().isNeedSave);
    std::string error;
    std::optional<Level> own = ReadLevelFile(Path("Street", "Rooftop"), &error);
    ASSERT_TRUE(own) << error;
    EXPECT_EQ(own->EditDate, "edited");

    settings.SetString("FileName", "Street Default");
    Load("MainMenu");  // installs the shipped maps
    Load("Street");
    const std::string shipped = *files::ReadText(Path("Street", "Street Default"));
    ctrlS();
    EXPECT_EQ(NoticeBanner::instance->lastMessage(), "Map saved with name: Street AUTOSAVE");
    EXPECT_TRUE(files::Exists(Path("Street", "Street AUTOSAVE")));
    EXPECT_EQ(*files::ReadText(Path("Street", "Street Default")), shipped);
}

TEST_F(Maps, AMapThatCannotBeOpenedIsToldAndPlaysEmptyAndIsNeverWrittenOver) {
    ASSERT_TRUE(files::CreateDirectory(MapFolder(data.Path(), "Playground")));
    ASSERT_TRUE(files::WriteText(Path("Playground", "Broken"), "%%% not base64"));
    settings.SetString("FileName", "Broken");
    Load("Playground");
    NoticeBanner* banner = NoticeBanner::instance.get();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->shown());
    EXPECT_NE(banner->lastMessage().find("Map 'Broken' could not be opened"), std::string::npos)
        << banner->lastMessage();
    EXPECT_TRUE(JsonSaveLoad::instance->_Level.Objects.empty());
    EXPECT_EQ(Gm()._GameState, GameState::Player);
    e.Quit();
    EXPECT_EQ(*files::ReadText(Path("Playground", "Broken")), "%%% not base64");
    EXPECT_TRUE(files::Exists(Path("Playground", "Playground AUTOSAVE")));
    // The banner goes after a few seconds.
    Frames(int(banner->showSeconds * 60) + 5);
    EXPECT_FALSE(banner->shown());
}

// A file dropped onto the window reaches the game as a platform event.
TEST_F(Maps, ADroppedMapIsImportedAndPlayedAndABadOneOnlyTold) {
    Load("MainMenu");
    Input& in = *e.GetSystem<Input>();
    const std::string bad = data / "junk.level";
    ASSERT_TRUE(files::WriteText(bad, "not a map at all"));
    in.InjectFileDrop(bad);
    Frames(80);
    EXPECT_EQ(e.activeScene().name(), "MainMenu");
    ASSERT_NE(NoticeBanner::instance.get(), nullptr);
    EXPECT_EQ(NoticeBanner::instance->lastMessage().rfind("Map not imported: ", 0), 0u);
    EXPECT_FALSE(files::Exists(Path("Playground", "junk")));

    Level shared;
    shared.Scene = "Street";
    shared.Objects.push_back({11, 0, "abcdefghijklmno", {0, 6.05f, -3}, {}});
    const std::string good = data / "Cone on the roof.level";
    ASSERT_TRUE(files::WriteText(good, EncodeLevelFile(shared)));
    in.InjectFileDrop(good);
    Frames(80);
    ASSERT_EQ(e.activeScene().name(), "Street");
    EXPECT_EQ(settings.GetString("FileName"), "Cone on the roof");
    EXPECT_TRUE(files::Exists(Path("Street", "Cone on the roof")));
    EXPECT_EQ(JsonSaveLoad::instance->_Level.Objects.size(), 1u);
}

TEST_F(Maps, SavingAndClearingWaitForTheirRewardedAdvertisements) {
    test::LocalServices local;
    local.Install(e);
    Load("Playground");
    struct Case {
        const char* button;
        const char* placement;
        const char* opens;  // what the reward leads to
    };
    for (Case c : {Case{"BtnSave", "save_map", "PanelSave"},
                   Case{"BtnClearYes", "clear_map", "PanelMenu"}}) {
        SCOPED_TRACE(c.placement);
        Press("BtnPause");
        if (std::string(c.button) == "BtnClearYes") Press("BtnClearMap");
        Press(c.button);
        ASSERT_TRUE(Shown("AdFullScreen"));
        EXPECT_FALSE(Shown("PanelSave"));
        Frames(5 * 60 + 2);
        Press("BtnAdClose");
        EXPECT_EQ(local.Requests(c.placement).rewarded, 1);
        EXPECT_TRUE(Shown(c.opens));
        EXPECT_FALSE(Shown("PanelQuestionDeleteAll"));
        Ui().OpenClosePause(false);
        Frames(1);
    }
}

// The window's first focus change can pause the game before the map is read.
TEST_F(Maps, APauseBeforeTheMapIsReadNeverWritesOverIt) {
    Level mine;
    mine.Scene = "Playground";
    mine.Objects.push_back({1, 0, "abcdefghijklmno", {1, 0.03f, 1}, {}});
    ASSERT_TRUE(files::CreateDirectory(MapFolder(data.Path(), "Playground")));
    ASSERT_TRUE(files::WriteText(Path("Playground", "Mine"), EncodeLevelFile(mine)));
    const std::string before = *files::ReadText(Path("Playground", "Mine"));
    settings.SetString("FileName", "Mine");
    ASSERT_TRUE(e.LoadSceneNow("Playground"));
    e.SetApplicationPaused(true);
    EXPECT_EQ(*files::ReadText(Path("Playground", "Mine")), before);
    Frames(2);
    EXPECT_EQ(JsonSaveLoad::instance->_Level.Objects.size(), 1u);
    // Once it is open, a pause writes it back as it is now.
    e.SetApplicationPaused(true);
    std::string error;
    auto written = ReadLevelFile(Path("Playground", "Mine"), &error);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(written->Objects.size(), 1u);
}

TEST_F(Maps, AMapDroppedDuringPlayKeepsTheEditsOfTheMapItLeaves) {
    settings.SetString("FileName", "Playground Default");
    Load("MainMenu");
    Load("Playground");
    // The shipped map has objects of its own; the edit comes on top of them.
    const size_t shipped = JsonSaveLoad::instance->_Level.Objects.size();
    JsonSaveLoad::instance->_Level.Objects.push_back({2, 0, "abcdefghijklmno", {1, 0, 1}, {}});
    Level shared;
    shared.Scene = "Cliffs";
    const std::string good = data / "Elsewhere.level";
    ASSERT_TRUE(files::WriteText(good, EncodeLevelFile(shared)));
    e.GetSystem<Input>()->InjectFileDrop(good);
    Frames(80);
    ASSERT_EQ(e.activeScene().name(), "Cliffs");
    std::string error;
    auto kept = ReadLevelFile(Path("Playground", "Playground AUTOSAVE"), &error);
    ASSERT_TRUE(kept) << error;
    ASSERT_EQ(kept->Objects.size(), shipped + 1);
    EXPECT_EQ(kept->Objects.back().uid, "abcdefghijklmno");
}
