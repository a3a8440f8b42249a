/*
 * Encodes and decodes PNG through a private copy of stb, with its own gate in front of decoding.
 * DecodePng first has CheckChunks walk the file from signature to IEND, verifying lengths,
 * checksums and the claimed size, and only then lets stb inflate the pixels. EncodePng asserts
 * that the buffer fits its dimensions and collects stb's output through the AppendBytes callback.
 * Decoding failures go through Fail into the caller's optional error string.
 */
#include "platform/io/Png.h"

#include <array>
#include <climits>
#include <cstring>

#include "platform/core/Assert.h"

// Static linkage keeps our copy of stb apart from any other in the program.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
// Same limit as kMaxSide below; change the two together.
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace ty {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Limits each side when encoding and decoding. Decoding also applies the pixel cap: 8192 x 8192 is
// exactly 2^26 and passes, at 256 MiB of RGBA, while 16384 x 16384 is refused.
constexpr int kMaxSide = 16384;
// A few hundred bytes of PNG can claim gigabytes of pixels; refuse before allocating.
constexpr uint64_t kMaxPixels = uint64_t{1} << 26;

// Entry n is the CRC remainder of the single byte n, worked out low bit first at compile time, so
// Crc32 needs one lookup per byte.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// The register starts as all ones and is inverted at the end, as PNG requires. Empty input gives
// 0.
uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// PNG integers are big-endian: 00 00 01 00 reads as 256. The bytes are widened to unsigned before
// shifting, since a promoted int shifted by 24 could reach the sign bit. The caller guarantees
// four readable bytes.
uint32_t ReadBe32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Returns false so that a check can report and leave in one statement.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// stb trusts chunk checksums blindly, so a flipped bit would decode into wrong
// pixels; walk the chunks first and insist on an intact IHDR ... IEND file.
bool CheckChunks(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        return Fail(error, "not a PNG file (bad signature)");
    }
    size_t pos = sizeof kSignature;
    bool first = true;
    for (;;) {
        // A chunk takes at least 12 bytes: length, type and checksum, four each. pos never passes
        // the end, so the subtraction cannot wrap.
        if (bytes.size() - pos < 12) return Fail(error, "truncated PNG (no IEND chunk)");
        const uint32_t length = ReadBe32(bytes.data() + pos);
        const uint8_t* type = bytes.data() + pos + 4;
        // The length comes from the file, so it is compared with what remains instead of being
        // added to pos. The checksum read below relies on this test.
        if (length > bytes.size() - pos - 12) {
            return Fail(error, "truncated PNG chunk at offset " + std::to_string(pos));
        }
        const std::string name(reinterpret_cast<const char*>(type), 4);
        const uint32_t stored = ReadBe32(type + 4 + length);
        // The checksum covers the type and the data but not the length field.
        if (Crc32(type, 4 + size_t{length}) != stored) {
            return Fail(error, "PNG chunk '" + name + "' at offset " + std::to_string(pos) +
                                   " fails its checksum");
        }
        if (first) {
            // Eight bytes of data are needed for the width and height read next.
            if (name != "IHDR" || length < 8) return Fail(error, "PNG does not start with IHDR");
            const uint64_t w = ReadBe32(type + 4), h = ReadBe32(type + 8);
            if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) {
                return Fail(error, "PNG size " + std::to_string(w) + " x " + std::to_string(h) +
                                       " is out of range");
            }
        }
        first = false;
        // Each pass moves at least 12 bytes on, so the loop ends. Bytes after IEND are not looked
        // at.
        pos += 12 + size_t{length};
        if (name == "IEND") return true;
    }
}

// stb hands over the encoded data in pieces; context is the vector that EncodePng passed in.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

std::vector<uint8_t> EncodePng(const RgbaImage& image) {
    TY_ASSERT(
        image.width > 0 && image.height > 0 && image.width <= kMaxSide && image.height <= kMaxSide,
        "EncodePng needs width and height in 1..16384");
    TY_ASSERT(image.rgba.size() == size_t(image.width) * size_t(image.height) * 4,
              "EncodePng needs rgba.size() == width * height * 4");
    std::vector<uint8_t> out;
    const int ok = stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, 4,
                                          image.rgba.data(), image.width * 4);
    TY_ASSERT(ok != 0, "PNG encoder ran out of memory");
    return out;
}

std::optional<RgbaImage> DecodePng(std::span<const uint8_t> bytes, std::string* error) {
    // stb takes the length as an int, so larger inputs are refused before the cast.
    if (bytes.size() > size_t(INT_MAX)) {
        Fail(error, "PNG data too large");
        return std::nullopt;
    }
    if (!CheckChunks(bytes, error)) return std::nullopt;
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The final 4 asks stb for RGBA whatever the file holds; channels receives the file's own
    // count and is not used.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
    if (!pixels) {
        Fail(error, std::string("corrupt PNG: ") + stbi_failure_reason());
        return std::nullopt;
    }
    RgbaImage image;
    image.width = w;
    image.height = h;
    // The pixels belong to stb, so they are copied out before being freed.
    image.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace ty
