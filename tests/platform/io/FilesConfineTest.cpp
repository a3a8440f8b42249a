#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/io/Files.h"
#include "platform/io/TempDir.h"

namespace ty {
namespace {

namespace fs = std::filesystem;

struct ConfinedWrites : ::testing::Test {
    testing::TempDir dir;
    fs::path root = fs::path(dir.Path()) / "data dir ü";
    fs::path outside = fs::path(dir.Path()) / "elsewhere";

    void SetUp() override {
        fs::create_directories(root / "inner");
        fs::create_directories(outside);
        std::ofstream(outside / "victim.json") << "theirs";
        fs::create_directory_symlink(outside, root / "out");
        fs::create_directory_symlink(root / "inner", root / "alias");
        fs::create_directory_symlink(root, fs::path(dir.Path()) / "root link");
        files::ConfineWrites({root.string() + "/"});
    }
    void TearDown() override { files::ConfineWrites({}); }
};

TEST_F(ConfinedWrites, ALinkedFolderLeadingOutOfTheRootIsNeverWrittenThrough) {
    struct Case {
        fs::path path;
        bool allowed;
    };
    const fs::path viaLink = fs::path(dir.Path()) / "root link";
    for (const Case& c :
         {Case{root / "out/new.level", false}, Case{root / "out/victim.json", false},
          Case{root / "inner/../out/x", false}, Case{root / "alias/kept.level", true},
          Case{viaLink / "inner/through the root's link", true},
          Case{outside / "not ours to police", true}}) {
        std::string error;
        EXPECT_EQ(files::TryWriteText(c.path.string(), "ours", &error), c.allowed)
            << c.path << ": " << error;
        if (!c.allowed) {
            EXPECT_NE(error.find("outside"), std::string::npos) << error;
        }
    }
    EXPECT_EQ(files::ReadText((outside / "victim.json").string()).value_or(""), "theirs");
    EXPECT_FALSE(fs::exists(outside / "new.level"));
    EXPECT_EQ(files::ReadText((root / "inner/kept.level").string()).value_or(""), "ours");
}

TEST_F(ConfinedWrites, ALinkInTheFilesOwnPlaceIsReplacedNotFollowed) {
    const fs::path settings = root / "settings.json";
    fs::create_symlink(outside / "victim.json", settings);
    ASSERT_TRUE(files::WriteText(settings.string(), "new"));
    EXPECT_EQ(files::ReadText((outside / "victim.json").string()).value_or(""), "theirs");
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(settings)));
    EXPECT_EQ(files::ReadText(settings.string()).value_or(""), "new");
}

}  // namespace
}  // namespace ty
