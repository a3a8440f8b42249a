#include "game/maps/LevelCheck.h"

#include <algorithm>
#include <unordered_map>

#include "game/maps/LevelCodec.h"
#include "platform/core/QuoteText.h"
#include "platform/io/Base64.h"
#include "platform/io/Png.h"

namespace ty {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

void Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
}

}  // namespace

bool IsWellFormedUid(std::string_view uid) {
    return uid.size() == kUidLength &&
           uid.find_first_not_of(kUidAlphabet) == std::string_view::npos;
}

std::optional<Thumbnail> ReadThumbnail(const Level& level, std::string* error) {
    if (level.LevelImage.empty()) {
        Fail(error, "LevelImage is empty");
        return std::nullopt;
    }
    std::string why;
    auto png = Base64Decode(level.LevelImage, &why);
    if (!png) {
        Fail(error, "LevelImage is not Base64 (" + why + ")");
        return std::nullopt;
    }
    // The header says the size, so an oversized picture is refused before
    // its pixels are unpacked.
    if (png->size() < 24 || !std::equal(kPngSignature, kPngSignature + 8, png->begin()) ||
        !std::equal(png->begin() + 12, png->begin() + 16, "IHDR")) {
        Fail(error, "LevelImage is not a PNG");
        return std::nullopt;
    }
    const uint32_t w = BigEndian32(png->data() + 16), h = BigEndian32(png->data() + 20);
    if (w > uint32_t(kThumbnailWidth) || h > uint32_t(kThumbnailHeight)) {
        Fail(error, "LevelImage is " + std::to_string(w) + " x " + std::to_string(h) +
                        ", larger than " + std::to_string(kThumbnailWidth) + " x " +
                        std::to_string(kThumbnailHeight));
        return std::nullopt;
    }
    auto image = DecodePng(*png, &why);
    if (!image) {
        Fail(error, "LevelImage is a damaged PNG (" + why + ")");
        return std::nullopt;
    }
    return Thumbnail{image->width, image->height, std::move(*png)};
}

std::optional<std::string> CheckLevel(const Level& level,
                                      std::span<const std::string> knownScenes) {
    if (level.Scene.empty()) return "Scene is empty: the map names no scene";
    if (std::find(knownScenes.begin(), knownScenes.end(), level.Scene) == knownScenes.end()) {
        std::string known;
        for (const std::string& s : knownScenes) known += (known.empty() ? "" : ", ") + s;
        return "Scene " + QuoteText(level.Scene) + " is not a map scene of this game (" +
               (known.empty() ? "none known" : "known: " + known) + ")";
    }
    std::unordered_map<std::string_view, size_t> seen;
    for (size_t i = 0; i < level.Objects.size(); ++i) {
        const ObjectSpawned& o = level.Objects[i];
        const std::string at = "Objects[" + std::to_string(i) + "]";
        if (o.type != int(EditorObjectType::object_place) && o.type != int(EditorObjectType::enemy))
            return at + ".type " + std::to_string(o.type) + " is neither 0 (object) nor 1 (enemy)";
        if (o.id < 0) return at + ".id " + std::to_string(o.id) + " is negative";
        if (!IsWellFormedUid(o.uid))
            return at + ".uid " + QuoteText(o.uid) + " is not " + std::to_string(kUidLength) +
                   " letters and digits";
        if (auto [it, fresh] = seen.emplace(o.uid, i); !fresh)
            return at + ".uid " + o.uid + " repeats Objects[" + std::to_string(it->second) + "]";
    }
    if (!level.LevelImage.empty()) {
        std::string why;
        if (!ReadThumbnail(level, &why)) return why;
    }
    return std::nullopt;
}

std::optional<std::string> CheckLevelFile(const std::string& path,
                                          std::span<const std::string> knownScenes) {
    std::string error;
    auto level = ReadLevelFile(path, &error);
    if (!level) return error;
    if (auto why = CheckLevel(*level, knownScenes)) return QuoteText(path) + ": " + *why;
    return std::nullopt;
}

}  // namespace ty
