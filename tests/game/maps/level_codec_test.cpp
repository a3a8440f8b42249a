#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <fstream>
#include <random>

#include "game/maps/LevelCodec.h"
#include "platform/io/Base64.h"
#include "platform/io/TempDir.h"

namespace ty {
namespace {

std::string B64(std::string_view text) { return EncodeLevelText(text); }

Level SmallLevel() {
    Level l;
    l.Scene = "Playground";
    l.CreateDate = "2024-01-02 10:00";
    l.EditDate = "";
    l.Spawner.pos = {0, 1.5f, -2};
    l.Spawner.rot = {0, 90, 0};
    l.Objects.push_back({3, 1, "abcdefghijklmno", {0.1f, 0, 0}, {0, 0, 0}});
    return l;
}

void ExpectSameBits(const Vector3& a, const Vector3& b) {
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(a[i]), std::bit_cast<uint32_t>(b[i]))
            << a[i] << " vs " << b[i];
}

void ExpectSame(const Level& a, const Level& b) {
    EXPECT_EQ(a.Scene, b.Scene);
    EXPECT_EQ(a.CreateDate, b.CreateDate);
    EXPECT_EQ(a.EditDate, b.EditDate);
    EXPECT_EQ(a.LevelImage, b.LevelImage);
    ExpectSameBits(a.Spawner.pos, b.Spawner.pos);
    ExpectSameBits(a.Spawner.rot, b.Spawner.rot);
    ASSERT_EQ(a.Objects.size(), b.Objects.size());
    for (size_t i = 0; i < a.Objects.size(); ++i) {
        EXPECT_EQ(a.Objects[i].id, b.Objects[i].id);
        EXPECT_EQ(a.Objects[i].type, b.Objects[i].type);
        EXPECT_EQ(a.Objects[i].uid, b.Objects[i].uid);
        ExpectSameBits(a.Objects[i].pos, b.Objects[i].pos);
        ExpectSameBits(a.Objects[i].rot, b.Objects[i].rot);
    }
}

TEST(LevelCodec, CompactTextHasTheFileKeyOrder) {
    EXPECT_EQ(
        LevelToJson(SmallLevel()),
        R"({"Scene":"Playground","CreateDate":"2024-01-02 10:00","EditDate":"",)"
        R"("Spawner":{"pos":{"x":0.0,"y":1.5,"z":-2.0},"rot":{"x":0.0,"y":90.0,"z":0.0}},)"
        R"("Objects":[{"id":3,"type":1,"uid":"abcdefghijklmno",)"
        R"("pos":{"x":0.1,"y":0.0,"z":0.0},"rot":{"x":0.0,"y":0.0,"z":0.0}}],"LevelImage":""})");
    // The file is the padded Base64 of exactly those bytes, on one line.
    const std::string file = EncodeLevelFile(SmallLevel());
    EXPECT_EQ(file.find_first_of("\r\n"), std::string::npos);
    auto bytes = Base64Decode(file);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), LevelToJson(SmallLevel()));
}

TEST(LevelCodec, RoundTripKeepsEveryFloatBitForBitAndTheDates) {
    Level l = SmallLevel();
    l.EditDate = "7/3/2024 11:02:45 PM";
    l.LevelImage = "iVBORw0KGgo=";
    // Values whose shortest text sits near a rounding edge, subnormals, signed zero.
    const float tricky[] = {7.038531e-26f, 0.1f,        -0.0f,       FLT_MIN, FLT_TRUE_MIN,
                            359.99997f,    1.0f / 3.0f, 16777216.0f, -1e-30f};
    for (float f : tricky) {
        const float p = std::fabs(f) <= kMaxLevelCoordinate ? f : 0.5f;
        l.Objects.push_back({1, 0, "AAAAAAAAAAAAAAA", {p, -p, p}, {f, f, -f}});
    }
    std::mt19937 rng(42);
    for (int i = 0; i < 500; ++i) {
        auto any = [&](float limit) {
            float f;
            do f = std::bit_cast<float>(uint32_t(rng()));
            while (!(std::fabs(f) <= limit));
            return f;
        };
        l.Objects.push_back(
            {int(rng() % 100),
             int(rng() % 2),
             "zzzzzzzzzzzzzzz",
             {any(kMaxLevelCoordinate), any(kMaxLevelCoordinate), any(kMaxLevelCoordinate)},
             {any(FLT_MAX), any(FLT_MAX), any(FLT_MAX)}});
    }
    std::string error;
    std::vector<std::string> warnings;
    auto back = DecodeLevelFile(EncodeLevelFile(l), &error, &warnings);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(warnings.empty());
    ExpectSame(l, *back);
    EXPECT_TRUE(EncodeLevelFile(*back) == EncodeLevelFile(l));
}

TEST(LevelCodec, ReaderTakesAnyKeyOrderSkipsUnknownKeysAndDefaultsMissingOnes) {
    const std::string shuffled =
        R"({"future":{"a":[1,2]},"LevelImage":"x","Objects":[{"rot":{"z":3,"y":2,"x":1},"uid":"u",)"
        R"("extra":null,"pos":{"z":-1.5},"type":1,"id":7}],"Spawner":{"rot":{"y":45},"pos":{"y":2,"x":1}},)"
        R"("EditDate":"e","CreateDate":"c","Scene":"S"})";
    std::string error;
    auto l = LevelFromJson(shuffled, &error);
    ASSERT_TRUE(l) << error;
    EXPECT_EQ(l->Scene, "S");
    EXPECT_EQ(l->CreateDate, "c");
    EXPECT_EQ(l->EditDate, "e");
    EXPECT_EQ(l->LevelImage, "x");
    EXPECT_EQ(l->Spawner.pos, Vector3(1, 2, 0));
    EXPECT_EQ(l->Spawner.rot, Vector3(0, 45, 0));
    ASSERT_EQ(l->Objects.size(), 1u);
    EXPECT_EQ(l->Objects[0].id, 7);
    EXPECT_EQ(l->Objects[0].type, 1);
    EXPECT_EQ(l->Objects[0].uid, "u");
    EXPECT_EQ(l->Objects[0].pos, Vector3(0, 0, -1.5f));
    EXPECT_EQ(l->Objects[0].rot, Vector3(1, 2, 3));

    for (const char* sparse : {"{}", R"({"Spawner":null,"Objects":null,"Scene":null})"}) {
        auto empty = LevelFromJson(sparse, &error);
        ASSERT_TRUE(empty) << sparse << ": " << error;
        EXPECT_EQ(EncodeLevelFile(*empty), EncodeLevelFile(Level{})) << sparse;
    }
    // Integral floats are accepted as integers; unknown types and ids stay in the document.
    auto odd = LevelFromJson(R"({"Objects":[{"id":2.0,"type":9},{"id":-4,"type":-1}]})", &error);
    ASSERT_TRUE(odd) << error;
    ASSERT_EQ(odd->Objects.size(), 2u);
    EXPECT_EQ(odd->Objects[0].id, 2);
    EXPECT_EQ(odd->Objects[0].type, 9);
    EXPECT_EQ(odd->Objects[1].type, -1);
    // A byte order mark in front of the JSON is tolerated.
    EXPECT_TRUE(DecodeLevelFile(B64("\xEF\xBB\xBF{}"), &error)) << error;
}

TEST(LevelCodec, FarPositionsAreClampedWithAWarningAnglesAreNot) {
    std::vector<std::string> warnings;
    std::string error;
    auto l = LevelFromJson(
        R"({"Spawner":{"pos":{"x":1e9,"y":-3e38}},"Objects":[{"pos":{"z":100000.5},"rot":{"x":1e30}}]})",
        &error, &warnings);
    ASSERT_TRUE(l) << error;
    EXPECT_EQ(l->Spawner.pos, Vector3(kMaxLevelCoordinate, -kMaxLevelCoordinate, 0));
    EXPECT_EQ(l->Objects[0].pos.z, kMaxLevelCoordinate);
    EXPECT_EQ(l->Objects[0].rot.x, 1e30f);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("Spawner.pos.x"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[2].find("Objects[0].pos.z"), std::string::npos) << warnings[2];
}

TEST(LevelCodec, EachRefusalNamesItsReason) {
    std::string objects;
    for (size_t i = 0; i <= kMaxLevelObjects; ++i) objects += i ? ",{}" : "{}";
    const struct {
        std::string file;
        std::string reason;  // the whole message, or its start when it ends in "..."
    } cases[] = {
        {B64("{}").substr(0, 3), "not Base64: length 3 is not a multiple of 4"},
        {"e3 0", "not Base64: ..."},
        {"e$0=", "not Base64: ..."},
        {"e30=\n", "not Base64: ..."},
        {B64("\xFF{}"), "not UTF-8: byte 0xFF at offset 0 of the decoded text"},
        {B64("{\"Scene\":\"\xC0\xAF\"}"), "not UTF-8: byte 0xC0 at offset 10 of the decoded text"},
        {B64("{\"Scene\":\"\xED\xA0\x80\"}"),
         "not UTF-8: byte 0xED at offset 10 of the decoded text"},
        {B64("{\"Scene\":\"\xE2\x82\"}"), "not UTF-8: byte 0xE2 at offset 10 of the decoded text"},
        {B64("{\"Scene\":"), "not JSON: ..."},
        {B64("{} {}"), "not JSON: ..."},
        {B64(std::string("{\"Scene\":\"a\0b\"}", 15)), "not JSON: ..."},
        {B64("[]"), "the document is not a JSON object"},
        {B64(R"({"Scene":3})"), "Scene is not a string"},
        {B64(R"({"EditDate":[]})"), "EditDate is not a string"},
        {B64(R"({"Spawner":[]})"), "Spawner is not an object"},
        {B64(R"({"Spawner":{"pos":{"x":"1"}}})"), "Spawner.pos.x is not a number"},
        {B64(R"({"Spawner":{"rot":{"y":1e39}}})"), "Spawner.rot.y 1e+39 is out of range"},
        {B64(R"({"Objects":{}})"), "Objects is not an array"},
        {B64(R"({"Objects":[1]})"), "Objects[0] is not an object"},
        {B64(R"({"Objects":[{},{},{},{"pos":{"x":true}}]})"), "Objects[3].pos.x is not a number"},
        {B64(R"({"Objects":[{"rot":5}]})"), "Objects[0].rot is not an object"},
        {B64(R"({"Objects":[{"uid":5}]})"), "Objects[0].uid is not a string"},
        {B64(R"({"Objects":[{"id":"7"}]})"), "Objects[0].id is not a number"},
        {B64(R"({"Objects":[{"id":1.5}]})"), "Objects[0].id 1.5 is not an integer"},
        {B64(R"({"Objects":[{"type":4294967296}]})"), "Objects[0].type 4294967296 is out of range"},
        {B64(R"({"Objects":[{"id":-2147483649}]})"), "Objects[0].id -2147483649 is out of range"},
        {B64(R"({"Objects":[{"id":1e300}]})"), "Objects[0].id 1e+300 is out of range"},
        {B64("{\"Objects\":[" + objects + "]}"),
         "Objects holds " + std::to_string(kMaxLevelObjects + 1) + " entries, more than " +
             std::to_string(kMaxLevelObjects)},
    };
    for (const auto& c : cases) {
        std::string error;
        auto l = DecodeLevelFile(c.file, &error);
        EXPECT_FALSE(l) << c.file.substr(0, 80);
        if (c.reason.ends_with("...")) {
            const std::string start = c.reason.substr(0, c.reason.size() - 3);
            EXPECT_TRUE(error.starts_with(start) && error.size() > start.size())
                << c.file.substr(0, 80) << " -> " << error;
        } else {
            EXPECT_EQ(error, c.reason) << c.file.substr(0, 80);
        }
    }
}

TEST(LevelCodec, ReadingRefusesWhatIsNotASmallRegularFile) {
    testing::TempDir dir;
    const std::string fifo = dir / "pipe.level", huge = dir / "huge.level";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Sparse: takes no room, but its size is past the cap.
    ASSERT_EQ(::truncate((std::ofstream(huge), huge.c_str()), off_t(kMaxLevelFileBytes) + 1), 0);
    for (const std::string& path :
         {dir.Path(), fifo, std::string("/dev/zero"), huge, dir / "none.level"}) {
        std::string error;
        EXPECT_FALSE(ReadLevelFile(path, &error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    std::string error;
    ReadLevelFile(huge, &error);
    EXPECT_NE(error.find(std::to_string(kMaxLevelFileBytes)), std::string::npos) << error;

    const std::string good = dir / "good.level";
    std::ofstream(good) << EncodeLevelFile(SmallLevel());
    auto l = ReadLevelFile(good, &error);
    ASSERT_TRUE(l) << error;
    ExpectSame(*l, SmallLevel());
}

}  // namespace
}  // namespace ty
