#pragma once
// The full check of a map file that came from elsewhere (a shared file, the
// `level validate` tool): beyond decoding, it must name a known map scene,
// hold well-formed objects and, when it has a thumbnail, a PNG no larger
// than the game renders. One reason per bad file. Safe from any thread.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/maps/LevelDocument.h"

namespace ty {

inline constexpr int kThumbnailWidth = 450;
inline constexpr int kThumbnailHeight = 325;
inline constexpr size_t kUidLength = 15;
inline constexpr std::string_view kUidAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

bool IsWellFormedUid(std::string_view uid);

struct Thumbnail {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> png;
};

// The embedded thumbnail, checked: Base64, a PNG that decodes, at most
// kThumbnailWidth x kThumbnailHeight (checked before decoding it). nullopt
// with the reason, "LevelImage is empty" when there is none.
std::optional<Thumbnail> ReadThumbnail(const Level& level, std::string* error);

// Why `level` is not a good shared map, or nullopt. `knownScenes` are the map
// scenes of this build.
std::optional<std::string> CheckLevel(const Level& level, std::span<const std::string> knownScenes);

// Reads, decodes and checks one file; the reason names the path.
std::optional<std::string> CheckLevelFile(const std::string& path,
                                          std::span<const std::string> knownScenes);

}  // namespace ty
