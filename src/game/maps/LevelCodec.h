#pragma once
// The map file format. A file holds the Base64 text (standard alphabet, '='
// padding, no line breaks) of the UTF-8 bytes of one compact JSON document:
//   {"Scene":"","CreateDate":"","EditDate":"","Spawner":{"pos":V,"rot":V},
//    "Objects":[{"id":0,"type":0,"uid":"","pos":V,"rot":V}],"LevelImage":""}
// with V = {"x":0.0,"y":0.0,"z":0.0}. Writing uses exactly this key order and
// numbers that read back to the same 32-bit float; reading takes keys in any
// order, skips unknown ones and defaults missing ones (null counts as missing).
//
// What the reader refuses and what it only clamps, per field:
//   strings (Scene, dates, uid, LevelImage)  anything but a string: refused.
//   pos (spawner and objects)   not a number or beyond float range: refused;
//                               finite but farther out than kMaxLevelCoordinate
//                               on an axis: clamped, with a warning (the physics
//                               cannot place anything out there anyway).
//   rot                         not a number or beyond float range: refused; any
//                               finite angle is kept as written.
//   id, type                    not an integral number or outside int: refused;
//                               unknown values are kept (the loader skips them).
//   Objects                     more than kMaxLevelObjects entries: refused.
// Every refusal is one line naming the first fault, e.g.
// "Objects[3].pos.x is not a number". Safe from any thread.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/maps/LevelDocument.h"

namespace ty {

inline constexpr const char* kLevelExtension = ".level";
// Real maps hold a few hundred objects. Ten thousand is far more than anyone
// places by hand and still opens in seconds; the editor stops placing there.
inline constexpr size_t kMaxLevelObjects = 10000;
// Room for kMaxLevelObjects entries written with the longest numbers (about
// 2.4 MB of Base64) and the largest 450 x 325 thumbnail (about 1 MB), so a file
// with many more objects is refused before it is read or parsed.
inline constexpr size_t kMaxLevelFileBytes = 4u << 20;
inline constexpr float kMaxLevelCoordinate = 100000.0f;

// The document as JSON, keys in file order.
nlohmann::ordered_json LevelToJsonValue(const Level& level);
// Compact JSON text, as the file holds it before Base64.
std::string LevelToJson(const Level& level);
// The whole content of a .level file.
std::string EncodeLevelFile(const Level& level);
// Base64 of the bytes of `jsonText`: the file for a JSON text written elsewhere.
std::string EncodeLevelText(std::string_view jsonText);

// nullopt with the reason in `error`; clamps are appended to `warnings`.
std::optional<Level> LevelFromJsonValue(const nlohmann::ordered_json& value, std::string* error,
                                        std::vector<std::string>* warnings = nullptr);
std::optional<Level> LevelFromJson(std::string_view jsonText, std::string* error,
                                   std::vector<std::string>* warnings = nullptr);

// The JSON text inside a file's content: Base64, then UTF-8 (a leading byte
// order mark is dropped). nullopt with "not Base64: ..." or "not UTF-8: ...".
std::optional<std::string> LevelFileJson(std::string_view fileText, std::string* error);
// Content to document; the JSON stage fails with "not JSON: ...".
std::optional<Level> DecodeLevelFile(std::string_view fileText, std::string* error,
                                     std::vector<std::string>* warnings = nullptr);

// The content of a .level file, read only when it is a regular file of at most
// kMaxLevelFileBytes, so a FIFO, a device or a huge file is refused unread.
std::optional<std::string> ReadLevelFileText(const std::string& path, std::string* error);
// Read and decode; the reason names the path.
std::optional<Level> ReadLevelFile(const std::string& path, std::string* error,
                                   std::vector<std::string>* warnings = nullptr);

}  // namespace ty
