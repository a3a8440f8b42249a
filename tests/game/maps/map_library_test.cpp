#include <gtest/gtest.h>

#include <fstream>

#include "game/maps/LevelCodec.h"
#include "game/maps/MapLibrary.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/TempDir.h"

namespace ty {
namespace {

LevelConfig TwoShipped() {
    return {"Yard",
            {{"Yard Default", R"({"Scene":"Yard","Spawner":{"pos":{"x":1,"y":2,"z":3}}})"},
             {"Yard Modified",
              "{\n  \"Scene\": \"Yard\",\n  \"Objects\": [{\"id\": 2, \"uid\": "
              "\"abcdefghijklmno\"}]\n}"}}};
}

std::string Read(const std::string& path) { return files::ReadText(path).value_or("<missing>"); }

TEST(MapLibrary, InstallerWritesEachShippedMapOnceAndNeverOverwrites) {
    testing::TempDir data;
    const LevelConfig config = TwoShipped();
    const std::string def = MapFilePath(data.Path(), "Yard", "Yard Default");
    const std::string mod = MapFilePath(data.Path(), "Yard", "Yard Modified");
    {
        LogCapture log;
        EXPECT_EQ(InstallDefaultLevels(data.Path(), config), 2);
        EXPECT_EQ(log.Count("Create File Yard Default.level"), 1u);
        EXPECT_EQ(log.Count("Create File Yard Modified.level"), 1u);
    }
    // Installed as the game writes maps: compact JSON, Base64.
    std::string error;
    auto level = DecodeLevelFile(Read(def), &error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(Read(def), EncodeLevelFile(*level));
    EXPECT_EQ(level->Spawner.pos, Vector3(1, 2, 3));

    // The player's changes survive the next start; a deleted shipped map comes back.
    ASSERT_TRUE(files::WriteText(mod, "edited by the player"));
    ASSERT_TRUE(files::Delete(def));
    {
        LogCapture log;
        EXPECT_EQ(InstallDefaultLevels(data.Path(), config), 1);
        EXPECT_EQ(log.Count("Create File"), 1u);
        EXPECT_EQ(InstallDefaultLevels(data.Path(), config), 0);
        EXPECT_EQ(log.Count("Create File"), 1u);
    }
    EXPECT_EQ(Read(mod), "edited by the player");
    EXPECT_EQ(Read(def), EncodeLevelFile(*level));
}

TEST(MapLibrary, ABrokenShippedMapIsLoggedAndNotWritten) {
    testing::TempDir data;
    LevelConfig config{"Yard", {{"Yard Default", "{\"Scene\":"}, {"Yard Other default", "{}"}}};
    LogCapture log;
    EXPECT_EQ(InstallDefaultLevels(data.Path(), config), 1);
    EXPECT_TRUE(log.Contains("'Yard Default' is not installed: not JSON"));
    EXPECT_FALSE(files::Exists(MapFilePath(data.Path(), "Yard", "Yard Default")));
}

TEST(MapLibrary, ShippedMapsAreListedForPlayButNeitherListedNorCountedAsOwn) {
    testing::TempDir data;
    EXPECT_EQ(GetCountFiles(data.Path(), "Yard"), 1);  // no folder yet
    EXPECT_TRUE(GetFilesInDirectory(data.Path(), "Yard", true).empty());
    InstallDefaultLevels(data.Path(), TwoShipped());
    EXPECT_EQ(GetCountFiles(data.Path(), "Yard"), 0);
    EXPECT_TRUE(GetFilesInDirectory(data.Path(), "Yard", false).empty());
    EXPECT_EQ(GetFilesInDirectory(data.Path(), "Yard", true),
              (std::vector<std::string>{"Yard Default.level", "Yard Modified.level"}));

    const std::string folder = MapFolder(data.Path(), "Yard");
    for (const char* name : {"b own.level", "A own.level", "notes.txt", "x.level.level"})
        ASSERT_TRUE(files::WriteText(folder + "/" + name, "x"));
    ASSERT_TRUE(files::CreateDirectory(folder + "/dir.level"));
    EXPECT_EQ(GetCountFiles(data.Path(), "Yard"), 3);
    EXPECT_EQ(GetFilesInDirectory(data.Path(), "Yard", false),
              (std::vector<std::string>{"A own.level", "b own.level", "x.level.level"}));
}

TEST(MapLibrary, JsonOfAMapFileIsEmptyWhenMissingOrBroken) {
    testing::TempDir data;
    InstallDefaultLevels(data.Path(), TwoShipped());
    const std::string json = GetJsonFile(data.Path(), "Yard", "Yard Default");
    std::string error;
    auto level = LevelFromJson(json, &error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->Scene, "Yard");
    EXPECT_EQ(GetJsonFile(data.Path(), "Yard", "Nothing"), "");
    ASSERT_TRUE(files::WriteText(MapFilePath(data.Path(), "Yard", "Junk"), "%%%%"));
    LogCapture log;
    EXPECT_EQ(GetJsonFile(data.Path(), "Yard", "Junk"), "");
    EXPECT_TRUE(log.Contains("not Base64"));
}

}  // namespace
}  // namespace ty
