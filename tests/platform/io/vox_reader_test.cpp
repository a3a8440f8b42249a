#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/io/VoxReader.h"

namespace ty {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::TempDir;

// Appends the value low byte first, whatever the host's byte order: 150 becomes 150, 0, 0, 0.
void PutU32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Lays out a 12-byte header (four id characters, content size, children size), then content, then
// children. The two sizes are counted separately and neither includes the header. The id must have
// at least four characters, since exactly four are copied.
Bytes Chunk(const char* id, const Bytes& content, const Bytes& children = {}) {
    Bytes out(id, id + 4);
    PutU32(out, static_cast<uint32_t>(content.size()));
    PutU32(out, static_cast<uint32_t>(children.size()));
    out.insert(out.end(), content.begin(), content.end());
    out.insert(out.end(), children.begin(), children.end());
    return out;
}

// The casts let a test store a negative edge: -1 is written as 0xffffffff.
Bytes Size(int x, int y, int z) {
    Bytes c;
    PutU32(c, uint32_t(x));
    PutU32(c, uint32_t(y));
    PutU32(c, uint32_t(z));
    return Chunk("SIZE", c);
}

struct FileVoxel {
    uint8_t x, y, z, i;
};

// The count written always matches the list, so tests that need a false count build the chunk by
// hand with Raw.
Bytes Xyzi(const std::vector<FileVoxel>& vs) {
    Bytes c;
    PutU32(c, uint32_t(vs.size()));
    for (auto v : vs) c.insert(c.end(), {v.x, v.y, v.z, v.i});
    return Chunk("XYZI", c);
}

// Pads with clear black up to 256 entries, so the content is 1024 bytes however few colours are
// given; k counts from 0, so first[0] is the colour for voxel index 1.
Bytes Rgba(const std::vector<Color32>& first) {
    Bytes c;
    for (int k = 0; k < 256; ++k) {
        Color32 col = k < int(first.size()) ? first[k] : Color32(0, 0, 0, 0);
        c.insert(c.end(), {col.r, col.g, col.b, col.a});
    }
    return Chunk("RGBA", c);
}

// The chunks are joined in the order given and become MAIN's children, while MAIN's own content
// stays empty. MAIN therefore starts at byte 8 and its first child at byte 20.
Bytes Vox(const std::vector<Bytes>& children, uint32_t version = 150) {
    Bytes kids;
    for (const auto& k : children) kids.insert(kids.end(), k.begin(), k.end());
    Bytes out = {'V', 'O', 'X', ' '};
    PutU32(out, version);
    Bytes main = Chunk("MAIN", {}, kids);
    out.insert(out.end(), main.begin(), main.end());
    return out;
}

Bytes Raw(std::initializer_list<uint32_t> words) {
    Bytes c;
    for (uint32_t w : words) PutU32(c, w);
    return c;
}

TEST(VoxReader, ModelComesOutYUpWithColourIndexMinusOne) {
    const Color32 red(200, 10, 10, 255), green(10, 200, 10, 128);
    // The file has z up, so y and z swap on reading: size (2, 3, 4) becomes (2, 4, 3) and voxel
    // (1, 2, 3) becomes (1, 3, 2). Voxel index 1 picks palette entry 0 and index 2 picks entry 1.
    Bytes file = Vox({Size(2, 3, 4), Xyzi({{1, 2, 3, 1}, {0, 0, 0, 2}}), Rgba({red, green})});
    std::string error;
    auto vox = ParseVox(file, &error);
    ASSERT_TRUE(vox) << error;
    EXPECT_EQ(vox->version, 150);
    ASSERT_EQ(vox->models.size(), 1u);
    const VoxModel& m = vox->models[0];
    EXPECT_EQ(m.size, Vector3(2, 4, 3));
    ASSERT_EQ(m.voxels.size(), 2u);
    EXPECT_EQ(m.voxels[0].position, Vector3(1, 3, 2));
    EXPECT_EQ(m.voxels[0].color, red);
    EXPECT_EQ(m.voxels[1].position, Vector3(0, 0, 0));
    EXPECT_EQ(m.voxels[1].color, green);
    EXPECT_TRUE(vox->hasPalette);
    EXPECT_EQ(vox->palette[1], green);
}

TEST(VoxReader, DefaultPaletteWhenFileHasNone) {
    Bytes file = Vox({Size(1, 1, 1), Xyzi({{0, 0, 0, 1}}), Size(1, 1, 1), Xyzi({{0, 0, 0, 255}})});
    auto vox = ParseVox(file);
    ASSERT_TRUE(vox);
    EXPECT_FALSE(vox->hasPalette);
    const auto& def = DefaultVoxPalette();
    EXPECT_EQ(vox->palette, def);
    // Colour cube from white down, blue fastest; grey ramp at the end; index 0 clear.
    EXPECT_EQ(def[0], Color32(255, 255, 255, 255));
    // Channels step down by 51, so 255 goes to 204. Blue has six levels, which puts the first
    // green step at entry 6. The six levels per channel give 216 colours; leaving out black makes
    // 215, so the cube ends at entry 214 and the ramps start at 215.
    EXPECT_EQ(def[1], Color32(255, 255, 204, 255));
    EXPECT_EQ(def[6], Color32(255, 204, 255, 255));
    EXPECT_EQ(def[214], Color32(0, 0, 51, 255));
    EXPECT_EQ(def[215], Color32(238, 0, 0, 255));
    EXPECT_EQ(def[254], Color32(17, 17, 17, 255));
    EXPECT_EQ(def[255], Color32(0, 0, 0, 0));
    EXPECT_EQ(vox->models[0].voxels[0].color, def[0]);
    EXPECT_EQ(vox->models[1].voxels[0].color, def[254]);
}

TEST(VoxReader, SkipsUnknownChunksAndReadsEveryModel) {
    Bytes node = Chunk("nTRN", Raw({0, 0, 1, 0xffffffff, 0xffffffff, 1, 0}));
    // A reader that descended into this chunk would meet a SIZE with no XYZI after it, so the
    // whole chunk has to be skipped by adding both of its sizes.
    Bytes withKids = Chunk("ZZZZ", {1, 2, 3}, Size(9, 9, 9));  // its SIZE is not ours
    // PACK announces two models, matching the two SIZE and XYZI pairs. Other chunks sit between
    // the pairs, and the second model has no voxels, which is allowed.
    Bytes file = Vox({Chunk("PACK", Raw({2})), Size(3, 1, 2), Xyzi({{2, 0, 1, 3}}), node,
                      Chunk("MATL", Raw({1, 0})), withKids, Size(1, 1, 1), Xyzi({}),
                      Rgba({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}})},
                     200);
    std::string error;
    auto vox = ParseVox(file, &error);
    ASSERT_TRUE(vox) << error;
    ASSERT_EQ(vox->models.size(), 2u);
    EXPECT_EQ(vox->models[0].size, Vector3(3, 2, 1));
    EXPECT_EQ(vox->models[0].voxels[0].position, Vector3(2, 1, 0));
    // The palette comes after the models and still colours them.
    EXPECT_EQ(vox->models[0].voxels[0].color, Color32(9, 10, 11, 12));
    EXPECT_TRUE(vox->models[1].voxels.empty());
}

struct BadCase {
    const char* name;
    Bytes bytes;
    const char* message;
};

TEST(VoxReader, RefusesBrokenAndHostileFiles) {
    const Bytes good = Vox({Size(2, 2, 2), Xyzi({{0, 0, 0, 1}})});
    Bytes hugeMain = good;
    // Byte 16 is 8 of file header, 4 of id and 4 of content size. The children really take 44
    // bytes (SIZE 24, XYZI 20), so a low byte of 255 reaches beyond the end.
    hugeMain[16] = 0xff;  // MAIN children size
    Bytes wrongMagic = good;
    wrongMagic[0] = 'X';
    Bytes longChunk = Vox({Size(2, 2, 2), Xyzi({{0, 0, 0, 1}})});
    // Changes the length from 12 to 240, while only 32 bytes of children follow the SIZE header.
    longChunk[8 + 12 + 4] = 0xf0;  // SIZE content length
    // Each message fragment names the check that must refuse the file, so a case can't pass by
    // failing for another reason. Some values aim at 32-bit arithmetic: edges of 2^30, 2^30 and 4
    // multiply to 2^62, and 4 + 4 * 0xffffffff is 2^34, both of which wrap to zero in 32 bits.
    const std::vector<BadCase> cases = {
        {"empty", {}, "truncated"},
        {"magic", wrongMagic, "magic"},
        {"no main", Bytes{'V', 'O', 'X', ' ', 150, 0, 0, 0}, "no MAIN"},
        {"not main first",
         [] {
             Bytes b = {'V', 'O', 'X', ' ', 150, 0, 0, 0};
             Bytes s = Size(1, 1, 1);
             b.insert(b.end(), s.begin(), s.end());
             return b;
         }(),
         "expected MAIN"},
        {"main past end", hugeMain, "past the end"},
        {"chunk past end", longChunk, "remain"},
        {"zero size", Vox({Size(0, 2, 2), Xyzi({})}), "each edge"},
        {"negative size", Vox({Size(2, -1, 2), Xyzi({})}), "each edge"},
        {"huge size", Vox({Size(1 << 30, 1 << 30, 4), Xyzi({})}), "each edge"},
        {"count overflow", Vox({Size(2, 2, 2), Chunk("XYZI", Raw({0xffffffffu, 0}))}), "claims"},
        {"count above cells", Vox({Size(1, 1, 1), Xyzi({{0, 0, 0, 1}, {0, 0, 0, 1}})}), "cells"},
        {"voxel outside", Vox({Size(2, 2, 2), Xyzi({{0, 2, 0, 1}})}), "outside"},
        {"xyzi first", Vox({Xyzi({{0, 0, 0, 1}})}), "without a SIZE"},
        {"size twice", Vox({Size(1, 1, 1), Size(1, 1, 1), Xyzi({})}), "without its XYZI"},
        {"size last", Vox({Size(1, 1, 1), Xyzi({}), Size(1, 1, 1)}), "no XYZI"},
        {"short size", Vox({Chunk("SIZE", Raw({1, 1})), Xyzi({})}), "too short"},
        {"short palette", Vox({Size(1, 1, 1), Xyzi({}), Chunk("RGBA", Raw({1, 2, 3}))}), "1024"},
        {"pack mismatch", Vox({Chunk("PACK", Raw({3})), Size(1, 1, 1), Xyzi({})}), "PACK"},
        {"no model", Vox({Rgba({})}), "no model"},
    };
    for (const BadCase& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseVox(c.bytes, &error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

// Two full 256x256x128 models, exactly the voxel cap, then `extra` one-voxel models.
Bytes FullHalves(int extra) {
    Bytes half;
    const uint32_t cells = 256 * 256 * 128;
    half.reserve(4 + 4 * size_t(cells));
    PutU32(half, cells);
    for (int z = 0; z < 128; ++z)
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                half.insert(half.end(), {uint8_t(x), uint8_t(y), uint8_t(z), uint8_t(1 + z)});
    const Bytes halfXyzi = Chunk("XYZI", half);
    std::vector<Bytes> kids = {Size(256, 256, 128), halfXyzi, Size(256, 256, 128), halfXyzi};
    for (int i = 0; i < extra; ++i) {
        kids.push_back(Size(1, 1, 1));
        kids.push_back(Xyzi({{0, 0, 0, 1}}));
    }
    return Vox(kids);
}

TEST(VoxReader, VoxelsOfAllModelsTogetherAreCapped) {
    static_assert(kVoxMaxFileVoxels == 256u * 256u * 256u);
    std::string error;
    auto atCap = ParseVox(FullHalves(0), &error);
    ASSERT_TRUE(atCap) << error;
    ASSERT_EQ(atCap->models.size(), 2u);
    const VoxModel& second = atCap->models[1];
    EXPECT_EQ(second.size, Vector3(256, 128, 256));
    ASSERT_EQ(second.voxels.size(), 256u * 256u * 128u);
    // The last voxel: file (255, 255, 127) is Y-up (255, 127, 255), colour index 128.
    EXPECT_EQ(second.voxels.back().position, Vector3(255, 127, 255));
    EXPECT_EQ(second.voxels.back().color, DefaultVoxPalette()[127]);

    EXPECT_FALSE(ParseVox(FullHalves(1), &error));
    EXPECT_NE(error.find("16777217 voxels in all"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

TEST(VoxReader, EveryTruncationIsRefused) {
    const Bytes good =
        Vox({Size(3, 3, 3), Xyzi({{0, 0, 0, 1}, {2, 2, 2, 2}}), Rgba({{1, 1, 1, 1}})});
    // The whole file must parse first, otherwise the refusals below would prove nothing.
    ASSERT_TRUE(ParseVox(good));
    // The image is 1104 bytes long (20 up to the first child, then 24, 24 and 1036), so prefixes
    // of 0 to 1103 bytes are tried, including cuts exactly between chunks.
    for (size_t n = 0; n < good.size(); ++n) {
        // A copy of exactly n bytes, so a read past it is caught by the sanitizer build.
        std::vector<uint8_t> prefix(good.begin(), good.begin() + n);
        std::string error;
        EXPECT_FALSE(ParseVox(prefix, &error)) << n;
        EXPECT_FALSE(error.empty());
    }
}

TEST(VoxReader, LoadsFromFileSystemAndDataFolder) {
    const std::string dir = std::string(TY_TEST_DATA_DIR) + "/vox";
    std::string error;
    auto cube = LoadVoxFile(dir + "/cube3.vox", &error);
    ASSERT_TRUE(cube) << error;
    EXPECT_EQ(cube->models[0].size, Vector3(3, 3, 3));
    EXPECT_EQ(cube->models[0].voxels.size(), 12u);

    auto two = LoadVoxFromDataFolder(std::string(TY_TEST_DATA_DIR), "vox/two_models.vox", &error);
    ASSERT_TRUE(two) << error;
    ASSERT_EQ(two->models.size(), 2u);
    EXPECT_EQ(two->models[0].size, Vector3(4, 3, 2));

    EXPECT_FALSE(LoadVoxFile(dir + "/missing.vox", &error));
    EXPECT_NE(error.find("missing.vox"), std::string::npos);
    EXPECT_FALSE(LoadVoxFile(dir + "/truncated.vox", &error));
    EXPECT_NE(error.find("truncated.vox"), std::string::npos);
    EXPECT_FALSE(LoadVoxFile(dir + "/outside.vox", &error));
    EXPECT_NE(error.find("outside"), std::string::npos);
    // The error text is checked too, so that a file that merely doesn't exist can't pass for a
    // refused path. The second path would resolve to a place under the root and is still refused
    // because of its form.
    for (const char* bad : {"../data/vox/cube3.vox", "vox/../vox/cube3.vox", "/etc/passwd", ""}) {
        EXPECT_FALSE(LoadVoxFromDataFolder(dir, bad, &error)) << bad;
        EXPECT_NE(error.find("not a path inside"), std::string::npos) << bad;
    }
}

TEST(VoxReader, FilesOverTheLimitAreRefusedAfterTheirHeader) {
    TempDir dir;
    // Sparse files: the size is there, the disk blocks are not.
    auto sparse = [&](const std::string& name, const char* head) {
        const std::string path = dir / name;
        std::ofstream(path, std::ios::binary) << head;
        std::filesystem::resize_file(path, kVoxMaxFileBytes + 1);
        return path;
    };
    std::string error;
    EXPECT_FALSE(LoadVoxFile(sparse("big.vox", "VOX \x96"), &error));
    EXPECT_NE(error.find("limited to 128 MiB"), std::string::npos) << error;
    // The header is looked at first: junk is named junk, whatever its size.
    EXPECT_FALSE(LoadVoxFile(sparse("junk.bin", "PNG!"), &error));
    EXPECT_NE(error.find("not a .vox file"), std::string::npos) << error;
    EXPECT_FALSE(LoadVoxFile(dir.Path(), &error));
    EXPECT_NE(error.find("is a directory"), std::string::npos) << error;
}

}  // namespace
}  // namespace ty
