#include <gtest/gtest.h>

#include "game/maps/FileChecker.h"
#include "game/maps/LevelCodec.h"
#include "game/maps/MapFolders.h"
#include "game/maps/MapLibrary.h"
#include "game/menus/MainMenuUI.h"
#include "platform/core/Core.h"
#include "platform/io/Files.h"
#include "platform/io/TempDir.h"

namespace ty {
namespace {

struct FileCheckerTest : ::testing::Test {
    testing::TempDir data, package;
    Engine e{3};

    void SetUp() override {
        MapFolders::Set(e, {data.Path(), package.Path()});
        e.RegisterScene("Yard", [](Engine&) {});
        e.RegisterScene("Empty", [](Engine&) {});
        const std::string shipped = package / "maps/Yard";
        ASSERT_TRUE(files::CreateDirectory(shipped));
        ASSERT_TRUE(files::WriteText(shipped + "/Yard Default.json", R"({"Scene":"Yard"})"));
        ASSERT_TRUE(files::WriteText(shipped + "/Yard Modified.json",
                                     R"({"Scene":"Yard","EditDate":"x"})"));
        ASSERT_TRUE(files::WriteText(shipped + "/readme.txt", "not a map"));
    }
};

TEST_F(FileCheckerTest, StartInstallsTheShippedMapsReadFromThePackage) {
    auto* checker = e.CreateGameObject("FileChecker")->AddComponent<FileChecker>();
    checker->LoadShippedLevels();
    ASSERT_EQ(checker->defaultLevels.size(), 1u);
    EXPECT_EQ(checker->defaultLevels[0].folder, "Yard");
    ASSERT_EQ(checker->defaultLevels[0].Levels.size(), 2u);
    EXPECT_EQ(checker->defaultLevels[0].Levels[1].levelName, "Yard Modified");
    EXPECT_EQ(FileChecker::instance.get(), checker);

    e.Frame(1.0 / 60);
    EXPECT_EQ(checker->GetFilesInDirectory("Yard", true),
              (std::vector<std::string>{"Yard Default.level", "Yard Modified.level"}));
    EXPECT_EQ(checker->GetCountFiles("Yard"), 0);
    EXPECT_EQ(checker->GetCountFiles("Empty"), 1);
    EXPECT_TRUE(FileChecker::IsContainsDefaultType("yard DEFAULT"));

    // The preview reads from the folder of the scene picked in the menu.
    EXPECT_EQ(checker->GetJsonFile("Yard Modified"), "");
    auto* menu = e.CreateGameObject("Menu")->AddComponent<MainMenuUI>();
    menu->currentSceneSelected = "Yard";
    std::string error;
    auto level = LevelFromJson(checker->GetJsonFile("Yard Modified"), &error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->EditDate, "x");
}

TEST(FileCheckerAlone, WithoutADataDirectoryItTouchesNothing) {
    Engine e{3};
    LogCapture log;
    auto* checker = e.CreateGameObject("FileChecker")->AddComponent<FileChecker>();
    checker->defaultLevels = {{"Yard", {{"Yard Default", "{}"}}}};
    e.Frame(1.0 / 60);
    EXPECT_FALSE(files::DirectoryExists("/Yard"));
    EXPECT_TRUE(checker->GetFilesInDirectory("Yard", true).empty());
    EXPECT_EQ(log.Count("no persistent data directory"), 1u);
}

}  // namespace
}  // namespace ty
