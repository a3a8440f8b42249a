#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/LevelCommand.h"
#include "content/MapTools.h"
#include "platform/io/Files.h"
#include "platform/io/TempDir.h"

namespace ty::app {
namespace {

TEST(LevelCommand, MapScenesAreTheRegisteredPlayScenes) {
    const auto names = content::MapSceneNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Playground"), names.end());
    for (const char* other : {"Splash", "MainMenu", "TestScene"})
        EXPECT_EQ(std::find(names.begin(), names.end(), other), names.end()) << other;
}

TEST(LevelCommand, ExitCodesTellUsageFromData) {
    testing::TempDir dir;
    ASSERT_TRUE(files::WriteText(dir / "bad.level", "%"));
    const struct {
        std::vector<std::string> args;
        int code;
        const char* err;  // the one line on stderr; null: none
    } cases[] = {
        {{"--help"}, 0, nullptr},
        {{"frob"}, 2, "level: unknown subcommand 'frob' (see tumbleyard level --help)\n"},
        {{"info"}, 2, "level info: expects FILE\n"},
        {{"validate", dir / "bad.level"}, 1, nullptr},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(RunLevelCommand(c.args, out, err), c.code) << c.args[0];
        const std::string text = err.str();
        if (c.err) EXPECT_EQ(text, c.err);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), c.code ? 1 : 0) << text;
    }
}

}  // namespace
}  // namespace ty::app
