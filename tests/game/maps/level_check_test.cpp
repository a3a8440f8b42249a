#include <gtest/gtest.h>

#include <fstream>

#include "game/maps/LevelCheck.h"
#include "game/maps/LevelCodec.h"
#include "platform/io/Base64.h"
#include "platform/io/Png.h"
#include "platform/io/TempDir.h"

namespace ty {
namespace {

const std::vector<std::string> kScenes = {"Playground", "Harbour"};

std::string PngText(int w, int h) {
    RgbaImage image{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 200)};
    return Base64Encode(EncodePng(image));
}

Level GoodLevel() {
    Level l;
    l.Scene = "Playground";
    l.Objects.push_back({1, 0, "abcdefghijklmno", {}, {}});
    l.Objects.push_back({0, 1, "ABCDEFGHIJKLMN9", {}, {}});
    return l;
}

TEST(LevelCheck, GoodMapsPassWithOrWithoutAThumbnail) {
    Level l = GoodLevel();
    EXPECT_FALSE(CheckLevel(l, kScenes));
    l.LevelImage = PngText(kThumbnailWidth, kThumbnailHeight);
    EXPECT_FALSE(CheckLevel(l, kScenes));
    std::string error;
    auto t = ReadThumbnail(l, &error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->width, kThumbnailWidth);
    EXPECT_EQ(t->height, kThumbnailHeight);
}

TEST(LevelCheck, EachFaultGivesItsReason) {
    std::string damaged = Base64Encode(EncodePng({4, 4, std::vector<uint8_t>(64, 9)}));
    damaged = Base64Encode([&] {
        auto bytes = *Base64Decode(damaged);
        bytes[bytes.size() - 20] ^= 0xFF;  // inside the image data: its checksum fails
        return bytes;
    }());
    const struct {
        const char* what;
        void (*edit)(Level&, const std::string&);
        std::string reason;
    } cases[] = {
        {"no scene", [](Level& l, const std::string&) { l.Scene.clear(); },
         "Scene is empty: the map names no scene"},
        {"unknown scene", [](Level& l, const std::string&) { l.Scene = "Moon"; },
         "Scene 'Moon' is not a map scene of this game (known: Playground, Harbour)"},
        {"type", [](Level& l, const std::string&) { l.Objects[1].type = 2; },
         "Objects[1].type 2 is neither 0 (object) nor 1 (enemy)"},
        {"id", [](Level& l, const std::string&) { l.Objects[0].id = -1; },
         "Objects[0].id -1 is negative"},
        {"short uid", [](Level& l, const std::string&) { l.Objects[0].uid = "abc"; },
         "Objects[0].uid 'abc' is not 15 letters and digits"},
        {"uid glyph", [](Level& l, const std::string&) { l.Objects[1].uid = "abcdefghijklmn_"; },
         "Objects[1].uid 'abcdefghijklmn_' is not 15 letters and digits"},
        {"same uid", [](Level& l, const std::string&) { l.Objects[1].uid = l.Objects[0].uid; },
         "Objects[1].uid abcdefghijklmno repeats Objects[0]"},
        {"image not base64", [](Level& l, const std::string&) { l.LevelImage = "!!!!"; },
         "LevelImage is not Base64 (invalid Base64: '!' at offset 0)"},
        {"image not png",
         [](Level& l, const std::string&) {
             l.LevelImage = Base64Encode(std::vector<uint8_t>(40, 1));
         },
         "LevelImage is not a PNG"},
        {"image too wide", [](Level& l, const std::string&) { l.LevelImage = PngText(451, 10); },
         "LevelImage is 451 x 10, larger than 450 x 325"},
        {"image too tall", [](Level& l, const std::string&) { l.LevelImage = PngText(10, 326); },
         "LevelImage is 10 x 326, larger than 450 x 325"},
        {"image damaged", [](Level& l, const std::string& d) { l.LevelImage = d; },
         "LevelImage is a damaged PNG (...)"},
    };
    for (const auto& c : cases) {
        Level l = GoodLevel();
        c.edit(l, damaged);
        auto why = CheckLevel(l, kScenes);
        ASSERT_TRUE(why) << c.what;
        if (c.reason.ends_with("(...)"))
            EXPECT_TRUE(why->starts_with(c.reason.substr(0, c.reason.size() - 4)))
                << c.what << ": " << *why;
        else
            EXPECT_EQ(*why, c.reason) << c.what;
    }
}

TEST(LevelCheck, FilesAreReadDecodedAndCheckedWithThePathInTheReason) {
    testing::TempDir dir;
    const std::string good = dir / "good.level", bad = dir / "bad.level", junk = dir / "junk.level";
    std::ofstream(good) << EncodeLevelFile(GoodLevel());
    Level moon = GoodLevel();
    moon.Scene = "Moon";
    std::ofstream(bad) << EncodeLevelFile(moon);
    std::ofstream(junk) << "not a map";
    EXPECT_FALSE(CheckLevelFile(good, kScenes));
    auto why = CheckLevelFile(bad, kScenes);
    ASSERT_TRUE(why);
    EXPECT_TRUE(why->starts_with("'" + bad + "': Scene 'Moon'")) << *why;
    why = CheckLevelFile(junk, kScenes);
    ASSERT_TRUE(why);
    EXPECT_TRUE(why->starts_with("'" + junk + "': not Base64")) << *why;
}

}  // namespace
}  // namespace ty
