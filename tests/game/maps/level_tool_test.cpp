#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/maps/LevelCodec.h"
#include "game/maps/LevelTool.h"
#include "platform/io/Base64.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/Png.h"
#include "platform/io/TempDir.h"

namespace ty {
namespace {

struct Result {
    int code;
    std::string out, err;
    size_t errLines() const { return size_t(std::count(err.begin(), err.end(), '\n')); }
};

Result RunLevel(std::vector<std::string> args) {
    std::ostringstream out, err;
    static const std::vector<std::string> scenes = {"Playground"};
    const int code = RunLevelTool(args, scenes, out, err);
    return {code, out.str(), err.str()};
}

Level Sample() {
    Level l;
    l.Scene = "Playground";
    l.CreateDate = "2024-03-01";
    l.Spawner.pos = {0, 1, 0};
    l.Objects = {{1, 0, "aaaaaaaaaaaaaaa", {1, 0, 0}, {}},
                 {1, 0, "bbbbbbbbbbbbbbb", {2, 0, 0}, {}},
                 {4, 1, "ccccccccccccccc", {3, 0, 0}, {0, 90, 0}}};
    return l;
}

struct LevelTool : ::testing::Test {
    testing::TempDir dir;
    std::string Write(const std::string& name, const Level& l) {
        const std::string path = dir / name;
        EXPECT_TRUE(files::WriteText(path, EncodeLevelFile(l)));
        return path;
    }
};

TEST_F(LevelTool, BadUsageExitsTwoWithOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"bogus"},
        {"decode"},
        {"decode", "a", "b"},
        {"diff", "a"},
        {"validate"},
        {"thumbnail", "f"},
        {"encode", "j", "-o"},
        {"encode", "j", "-o", "x", "-o", "y"},
        {"info", "f", "--json"},
        {"decode", "f", "-o", "x"},
    };
    for (const auto& args : cases) {
        Result r = RunLevel(args);
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(r.code, 2) << shown;
        EXPECT_EQ(r.errLines(), 1u) << shown << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << shown;
    }
    Result help = RunLevel({"info", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("tumbleyard level validate FILE..."), std::string::npos);
    EXPECT_TRUE(help.err.empty());
}

TEST_F(LevelTool, EncodeAndDecodeRoundTripThroughJson) {
    const std::string json = dir / "map.json";
    ASSERT_TRUE(files::WriteText(json, DumpJson(LevelToJsonValue(Sample()), 2)));
    Result toStdout = RunLevel({"encode", json});
    ASSERT_EQ(toStdout.code, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out, EncodeLevelFile(Sample()));

    const std::string file = dir / "map.level";
    Result r = RunLevel({"encode", json, "-o", file});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(files::ReadText(file).value_or(""), EncodeLevelFile(Sample()));
    Result d = RunLevel({"decode", file});
    ASSERT_EQ(d.code, 0) << d.err;
    auto back = ParseJson(d.out);
    ASSERT_TRUE(back);
    EXPECT_EQ(DumpJson(*back), LevelToJson(Sample()));

    ASSERT_TRUE(files::WriteText(json, R"({"Objects":[{"id":"one"}]})"));
    Result bad = RunLevel({"encode", json, "-o", dir / "bad.level"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.err, "level encode: '" + json + "': Objects[0].id is not a number\n");
    EXPECT_FALSE(files::Exists(dir / "bad.level"));
}

TEST_F(LevelTool, DecodeKeepsUnknownKeysAndRefusesBrokenFiles) {
    const std::string file = dir / "extra.level";
    ASSERT_TRUE(files::WriteText(file, EncodeLevelText(R"({"Scene":"Playground","future":[1]})")));
    Result r = RunLevel({"decode", file});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"future\""), std::string::npos) << r.out;

    ASSERT_TRUE(files::WriteText(file, EncodeLevelText("\xC3(")));
    r = RunLevel({"decode", file});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "level decode: '" + file +
                         "': not UTF-8: byte 0xC3 at offset 0 of the decoded text\n");
    r = RunLevel({"decode", dir.Path()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.errLines(), 1u) << r.err;
}

TEST_F(LevelTool, ValidateGivesOneReasonPerBadFile) {
    const std::string good = Write("good.level", Sample());
    Level moon = Sample();
    moon.Scene = "Moon";
    const std::string bad = Write("moon.level", moon);
    Level twice = Sample();
    twice.Objects[2].uid = twice.Objects[0].uid;
    const std::string dup = Write("dup.level", twice);
    ASSERT_TRUE(files::WriteText(dir / "junk.level", "junk!"));

    Result ok = RunLevel({"validate", good});
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_EQ(ok.out, "'" + good + "': ok\n");

    Result r = RunLevel({"validate", good, bad, dup, dir / "junk.level", dir / "none.level"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.errLines(), 4u) << r.err;
    EXPECT_NE(r.err.find("level validate: '" + bad + "': Scene 'Moon' is not a map scene"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("'" + dup + "': Objects[2].uid aaaaaaaaaaaaaaa repeats Objects[0]"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("junk.level': not Base64"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("'" + good + "': ok"), std::string::npos);
}

TEST_F(LevelTool, InfoCountsObjectsByTypeAndIdAndSizesTheThumbnail) {
    Result r = RunLevel({"info", Write("a.level", Sample())});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "scene: 'Playground'\n"
              "created: '2024-03-01'\n"
              "edited: (empty)\n"
              "spawn point: (0.0, 1.0, 0.0) rot (0.0, 0.0, 0.0)\n"
              "objects: 3\n"
              "  type 0 (object): 2\n"
              "    id 1: 2\n"
              "  type 1 (enemy): 1\n"
              "    id 4: 1\n"
              "thumbnail: none\n");
    Level pictured = Sample();
    pictured.LevelImage = Base64Encode(EncodePng({45, 32, std::vector<uint8_t>(45 * 32 * 4, 7)}));
    r = RunLevel({"info", Write("b.level", pictured)});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("thumbnail: 45 x 32\n"), std::string::npos) << r.out;
}

TEST_F(LevelTool, DiffListsAddedRemovedMovedAndRotatedByUid) {
    Level a = Sample(), b = Sample();
    b.Objects.erase(b.Objects.begin());                             // aaa removed
    b.Objects[0].pos = {2, 5, 0};                                   // bbb moved
    b.Objects[1].rot = {0, 180, 0};                                 // ccc rotated
    b.Objects.push_back({2, 0, "ddddddddddddddd", {9, 0, 0}, {}});  // ddd added
    Result r = RunLevel({"diff", Write("a.level", a), Write("b.level", b)});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "- aaaaaaaaaaaaaaa (type 0, id 1) at (1.0, 0.0, 0.0) rot (0.0, 0.0, 0.0)\n"
              "~ bbbbbbbbbbbbbbb moved (2.0, 0.0, 0.0) -> (2.0, 5.0, 0.0)\n"
              "~ ccccccccccccccc rotated (0.0, 90.0, 0.0) -> (0.0, 180.0, 0.0)\n"
              "+ ddddddddddddddd (type 0, id 2) at (9.0, 0.0, 0.0) rot (0.0, 0.0, 0.0)\n");
    r = RunLevel({"diff", dir / "a.level", dir / "a.level"});
    EXPECT_EQ(r.out, "no differences\n");
    r = RunLevel({"diff", dir / "a.level", dir / "missing.level"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.errLines(), 1u);
}

TEST_F(LevelTool, ThumbnailWritesTheEmbeddedPngOrSaysThereIsNone) {
    Level pictured = Sample();
    const auto png = EncodePng({8, 6, std::vector<uint8_t>(8 * 6 * 4, 99)});
    pictured.LevelImage = Base64Encode(png);
    const std::string out = dir / "thumb.png";
    Result r = RunLevel({"thumbnail", Write("p.level", pictured), "-o", out});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(files::ReadBytes(out).value_or(std::vector<uint8_t>{}), png);

    const std::string plain = Write("plain.level", Sample());
    r = RunLevel({"thumbnail", plain, "-o", dir / "none.png"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "level thumbnail: '" + plain + "' has no thumbnail\n");
    EXPECT_FALSE(files::Exists(dir / "none.png"));
}

}  // namespace
}  // namespace ty
