// Arbitrary text as the JSON inside a map file. A document the reader accepts
// must survive writing: what it reads back from its own JSON is the same
// document field for field (floats bit for bit), with nothing left to clamp.
// The byte check in level_decoder_fuzz cannot see a field the writer drops,
// since it only compares what was written with what was written again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/maps/LevelCodec.h"
#include "platform/core/Log.h"

namespace {

using namespace ty;

bool Same(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a.x, &b.x, sizeof(float)) == 0 &&
           std::memcmp(&a.y, &b.y, sizeof(float)) == 0 &&
           std::memcmp(&a.z, &b.z, sizeof(float)) == 0;
}

bool Same(const Level& a, const Level& b) {
    if (a.Scene != b.Scene || a.CreateDate != b.CreateDate || a.EditDate != b.EditDate ||
        a.LevelImage != b.LevelImage || !Same(a.Spawner.pos, b.Spawner.pos) ||
        !Same(a.Spawner.rot, b.Spawner.rot) || a.Objects.size() != b.Objects.size())
        return false;
    for (size_t k = 0; k < a.Objects.size(); ++k) {
        const ObjectSpawned& x = a.Objects[k];
        const ObjectSpawned& y = b.Objects[k];
        if (x.id != y.id || x.type != y.type || x.uid != y.uid || !Same(x.pos, y.pos) ||
            !Same(x.rot, y.rot))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Log::SetPrintLevel(LogLevel::Off), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto level = LevelFromJson(text, &error);
    if (!level) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    std::vector<std::string> warnings;
    auto back = LevelFromJsonValue(LevelToJsonValue(*level), &error, &warnings);
    if (!back || !warnings.empty() || !Same(*level, *back)) __builtin_trap();
    // The whole file too: Base64 and UTF-8 carry the document unchanged.
    auto file = DecodeLevelFile(EncodeLevelFile(*level), &error);
    if (!file || !Same(*level, *file)) __builtin_trap();
    return 0;
}
