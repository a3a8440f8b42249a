#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "GameFixture.h"
#include "game/flow/NoticeBanner.h"
#include "game/flow/SettingsSaver.h"
#include "platform/core/Core.h"
#include "platform/io/Files.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/TempDir.h"

namespace ty {
namespace {

constexpr double kFrame = 0.1;

struct SaverWorld : ::testing::Test {
    testing::TempDir dir;
    std::string path = dir / "settings/settings.json";
    SettingsStore store{path};
    Engine e{5};
    SettingsSaver* saver = nullptr;
    NoticeBanner* banner = nullptr;

    void SetUp() override {
        e.SetSettings(&store);
        GameObject* g = e.CreateGameObject("Notices");
        banner = g->AddComponent<NoticeBanner>();
        saver = g->AddComponent<SettingsSaver>();
        e.Frame(kFrame);
    }
    // The file's identity: every atomic save makes a new one.
    ino_t Inode() const {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    }
    std::string Stored() const { return files::ReadText(path).value_or(""); }
};

TEST_F(SaverWorld, ChangesCloseTogetherReachTheDiskOnceWithinASecond) {
    store.SetInt("Volume", 3);
    e.Frame(kFrame);
    store.SetInt("Volume", 4);
    store.SetString("Name", "x");
    EXPECT_EQ(Inode(), 0u) << "written before the changes were gathered";
    std::set<ino_t> seen;
    for (double t = kFrame; t < 1.0; t += kFrame) {
        e.Frame(kFrame);
        if (Inode()) seen.insert(Inode());
    }
    ASSERT_EQ(seen.size(), 1u) << "one write for the three changes";
    EXPECT_NE(Stored().find("\"value\": 4"), std::string::npos) << Stored();
    EXPECT_FALSE(store.IsDirty());

    // Nothing new: no more writes.
    const ino_t written = Inode();
    for (int i = 0; i < 20; ++i) e.Frame(kFrame);
    EXPECT_EQ(Inode(), written);
}

TEST_F(SaverWorld, FlushWritesAtOnce) {
    store.SetInt("HighScore", 77);
    SettingsSaver::FlushNow();
    EXPECT_NE(Stored().find("77"), std::string::npos);
    EXPECT_FALSE(store.IsDirty());
}

TEST_F(SaverWorld, AFailingSaveIsToldOnceRetriedAndTheGameGoesOn) {
    // A file where the folder should be: the save cannot happen.
    std::filesystem::remove_all(dir / "settings");
    std::ofstream(dir / "settings") << "in the way";
    saver->retrySeconds = 2.0f;
    store.SetInt("Volume", 1);
    for (int i = 0; i < 10; ++i) e.Frame(kFrame);
    EXPECT_TRUE(store.IsDirty());
    EXPECT_NE(banner->lastMessage().find("Settings could not be saved"), std::string::npos)
        << banner->lastMessage();

    // Retries while the cause lasts say nothing new.
    banner->Show("something else");
    store.SetInt("Volume", 2);
    for (int i = 0; i < 30; ++i) e.Frame(kFrame);
    EXPECT_EQ(banner->lastMessage(), "something else");
    EXPECT_EQ(files::ReadText(dir / "settings").value_or(""), "in the way");

    // Once the way is clear the next retry saves what was kept in memory.
    std::filesystem::remove(dir / "settings");
    for (int i = 0; i < 25; ++i) e.Frame(kFrame);
    EXPECT_FALSE(store.IsDirty());
    EXPECT_NE(Stored().find("\"value\": 2"), std::string::npos) << Stored();
}

// Every change of game state writes the settings at once.
using SaverInGame = testing::GameFixture;

TEST_F(SaverInGame, GameStateChangesSaveTheSettings) {
    e.CreateGameObject("Saver")->AddComponent<SettingsSaver>();
    Frames(1);
    const std::function<void()> steps[] = {[this] { gm->ActiveRagdoll(); },
                                           [this] { gm->ActiveEditor(); },
                                           [this] { gm->ActivePlayer(); }};
    for (const auto& step : steps) {
        settings.SetInt("Marker", int(settings.GetInt("Marker") + 1));
        ASSERT_TRUE(settings.IsDirty());
        step();
        EXPECT_FALSE(settings.IsDirty()) << "state " << GameStateName(gm->_GameState);
    }
}

}  // namespace
}  // namespace ty
