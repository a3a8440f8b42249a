/*
 * Checks PNG encoding and decoding with round trips and with files assembled by hand. MakePng
 * builds a file from a signature and chunks made by AddChunk, using StoredZlib for the pixel data,
 * so a test can choose formats and defects that the encoder would not produce. Checksums are
 * computed properly, so a refused file fails for the defect that was put in and not for a bad
 * checksum, except where a bit is flipped on purpose. Pixels always come back as four bytes in
 * RGBA order.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/io/Png.h"

namespace ty {
namespace {

// Hand-built PNG files, so the tests can make any colour type or any damage.
uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // Bits are taken lowest first, which is why the polynomial is in its reflected form and
        // the shift goes right.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    // The highest byte goes first, as PNG and the zlib trailer require: 13 becomes 00 00 00 0D.
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void AddChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    PutBe32(png, static_cast<uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so its start is noted after
    // the length is written.
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBe32(png, Crc32(png.data() + start, png.size() - start));
}

// zlib stream with one stored (uncompressed) block.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z = {0x78, 0x01, 0x01};
    // A stored block has a 16-bit length, so raw must not exceed 65535 bytes.
    const auto len = static_cast<uint16_t>(raw.size());
    // The length is followed by its complement, both low byte first: 7 bytes give 07 00 F8 FF.
    z.insert(z.end(), {uint8_t(len), uint8_t(len >> 8), uint8_t(~len), uint8_t(~len >> 8)});
    z.insert(z.end(), raw.begin(), raw.end());
    // Adler-32 of the uncompressed bytes. For {0, 7}, a goes 1, 1, 8 and b goes 0, 1, 9, giving
    // 0x00090008.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBe32(z, (b << 16) | a);
    return z;
}

// Width, height and format are written as given and never checked against scanlines, so that
// mismatched files can be made. Each scanline must include its leading filter byte. The chunks in
// before go between IHDR and IDAT, where PLTE and tRNS belong.
std::vector<uint8_t> MakePng(
    uint32_t w, uint32_t h, uint8_t depth, uint8_t colourType,
    const std::vector<uint8_t>& scanlines,
    const std::vector<std::pair<const char*, std::vector<uint8_t>>>& before = {}) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    PutBe32(ihdr, w);
    PutBe32(ihdr, h);
    ihdr.insert(ihdr.end(), {depth, colourType, 0, 0, 0});
    AddChunk(png, "IHDR", ihdr);
    for (const auto& [type, data] : before) AddChunk(png, type, data);
    AddChunk(png, "IDAT", StoredZlib(scanlines));
    AddChunk(png, "IEND", {});
    return png;
}

// Needs at least one pixel, since the alpha of the first is overwritten. The fixed seed gives the
// same picture on every run.
RgbaImage TestImage(int w, int h) {
    RgbaImage image{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    std::mt19937 rng(3);
    for (auto& b : image.rgba) b = static_cast<uint8_t>(rng());
    image.rgba[3] = 0;  // fully transparent pixel survives
    // A 1x1 image has only four bytes and so no second alpha value.
    if (image.rgba.size() > 7) image.rgba[7] = 255;
    return image;
}

TEST(Png, EncodeThenDecodeGivesSamePixels) {
    for (auto [w, h] : {std::pair{1, 1}, {7, 5}, {450, 325}}) {
        const RgbaImage image = TestImage(w, h);
        const std::vector<uint8_t> png = EncodePng(image);
        std::string error;
        auto back = DecodePng(png, &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->width, w);
        EXPECT_EQ(back->height, h);
        EXPECT_EQ(back->rgba, image.rgba);
    }
}

TEST(Png, OtherColourTypesComeBackAsRgba8) {
    // 16-bit grey: 0x0000, 0x80FF, 0xFFFF (each scanline starts with filter type 0).
    auto grey = DecodePng(MakePng(3, 1, 16, 0, {0, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF}));
    ASSERT_TRUE(grey);
    // Each 16-bit sample comes out as its high byte, 0x80FF as 0x80, spread over red, green and
    // blue with full alpha.
    EXPECT_EQ(grey->rgba,
              (std::vector<uint8_t>{0, 0, 0, 255, 0x80, 0x80, 0x80, 255, 255, 255, 255, 255}));

    // Two-entry palette whose second colour is half transparent.
    auto palette = DecodePng(
        MakePng(2, 1, 8, 3, {0, 1, 0}, {{"PLTE", {10, 20, 30, 40, 50, 60}}, {"tRNS", {255, 128}}}));
    ASSERT_TRUE(palette);
    // The scanline holds index 1 and then index 0, so the second palette colour comes first, with
    // its alpha of 128.
    EXPECT_EQ(palette->rgba, (std::vector<uint8_t>{40, 50, 60, 128, 10, 20, 30, 255}));
}

TEST(Png, DamagedDataIsRefusedWithReason) {
    const std::vector<uint8_t> good = EncodePng(TestImage(16, 16));
    // Shows that a hand-built file without defects is accepted; otherwise the refusals below would
    // prove nothing.
    ASSERT_TRUE(DecodePng(MakePng(1, 1, 8, 0, {0, 7})));

    std::vector<uint8_t> flipped = good;
    flipped[flipped.size() / 2] ^= 0x10;
    // An IEND chunk has no data and takes 12 bytes: length, type and checksum, four each.
    std::vector<uint8_t> noIend(good.begin(), good.end() - 12);
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'};
    std::vector<uint8_t> noise(300);
    std::mt19937 rng(9);
    for (auto& b : noise) b = static_cast<uint8_t>(rng());

    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"bad signature", {}},
        {"bad signature", jpeg},
        {"bad signature", noise},
        {"no IEND", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
        {"truncated PNG chunk", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"checksum", flipped},
        {"no IEND", noIend},
        {"out of range", MakePng(20000, 20000, 8, 6, {0})},  // would be 1.6 GB of pixels
        {"out of range", MakePng(0, 4, 8, 6, {0})},
        {"corrupt PNG", MakePng(4, 4, 8, 6, {0, 1, 2})},  // too few pixels
        {"does not start with IHDR",
         [&] {
             // The first eight bytes are the signature, so IEND becomes the first chunk.
             std::vector<uint8_t> p(good.begin(), good.begin() + 8);
             AddChunk(p, "IEND", {});
             return p;
         }()},
    };
    for (const auto& [reason, bytes] : cases) {
        SCOPED_TRACE(reason);
        std::string error;
        EXPECT_FALSE(DecodePng(bytes, &error));
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

TEST(PngDeathTest, EncodeRefusesInconsistentImage) {
    // A 2x2 image needs 2 * 2 * 4 = 16 bytes, so this one is a byte short.
    RgbaImage image{2, 2, std::vector<uint8_t>(15)};
    // The expected message is a regular expression, hence the escaped parentheses and stars.
    EXPECT_DEATH(EncodePng(image), "rgba.size\\(\\) == width \\* height \\* 4");
    EXPECT_DEATH(EncodePng(RgbaImage{}), "width and height");
}

}  // namespace
}  // namespace ty
