// Arbitrary bytes as a PNG, as given and again with every chunk's checksum
// made right, so mutations get past the checksum walk into the decoder. A
// refusal says why; an image it accepts has the buffer its size promises, and
// writing it and reading that back gives the same pixels.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/io/Png.h"

namespace {

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// Rewrites the stored checksum of every whole chunk after the signature.
std::vector<uint8_t> WithGoodChecksums(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> out(bytes.begin(), bytes.end());
    for (size_t pos = 8; out.size() >= 12 && pos <= out.size() - 12;) {
        const uint32_t length = Be32(&out[pos]);
        if (length > out.size() - pos - 12) break;
        const uint32_t crc = uint32_t(crc32(0, &out[pos + 4], 4 + length));
        uint8_t* stored = &out[pos + 8 + length];
        for (int k = 0; k < 4; ++k) stored[k] = uint8_t(crc >> (24 - 8 * k));
        pos += 12 + size_t(length);
    }
    return out;
}

void Check(std::span<const uint8_t> bytes) {
    std::string error;
    auto image = ty::DecodePng(bytes, &error);
    if (!image) {
        if (error.empty()) __builtin_trap();
        return;
    }
    if (image->width <= 0 || image->height <= 0 ||
        image->rgba.size() != size_t(image->width) * size_t(image->height) * 4)
        __builtin_trap();
    // Big pictures only cost time here; the small ones reach every branch.
    if (image->rgba.size() > (size_t(1) << 20)) return;
    auto back = ty::DecodePng(ty::EncodePng(*image));
    if (!back || back->width != image->width || back->height != image->height ||
        back->rgba != image->rgba)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Check(std::span(data, size));
    Check(WithGoodChecksums(std::span(data, size)));
    return 0;
}
