#pragma once
// PNG images as plain RGBA8 pixel buffers (map thumbnails, screenshots).
// Rows run top to bottom, 4 bytes per pixel. Safe from any thread.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ty {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

// The image must be non-empty with a buffer of exactly width * height * 4 bytes.
std::vector<uint8_t> EncodePng(const RgbaImage& image);

// Any PNG colour type and depth comes back as RGBA8. Files whose chunk
// structure or checksums are damaged are refused rather than half-decoded.
std::optional<RgbaImage> DecodePng(std::span<const uint8_t> bytes, std::string* error = nullptr);

}  // namespace ty
