// Feeds arbitrary bytes to the map decoder, both as a whole .level file
// (Base64, UTF-8, JSON, document) and as the JSON inside one, so the later
// stages are reached without the fuzzer having to find valid Base64. Every
// refusal must say why; a document it accepts must write a file that reads
// back to the same file, and the full check must give an answer on it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/maps/LevelCheck.h"
#include "game/maps/LevelCodec.h"
#include "platform/core/Log.h"

namespace {

using namespace ty;

void Check(const std::optional<Level>& level, const std::string& error) {
    if (!level) {
        if (error.empty()) __builtin_trap();  // every refusal says why
        return;
    }
    const std::string file = EncodeLevelFile(*level);
    std::string again;
    std::vector<std::string> warnings;
    auto back = DecodeLevelFile(file, &again, &warnings);
    // What we wrote reads back, unclamped, and writes the same bytes.
    if (!back || !warnings.empty() || EncodeLevelFile(*back) != file) __builtin_trap();
    static const std::vector<std::string> scenes = {"Playground"};
    (void)CheckLevel(*level, scenes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Log::SetPrintLevel(LogLevel::Off), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto fromFile = DecodeLevelFile(text, &error);
    Check(fromFile, error);
    error.clear();
    auto fromJson = LevelFromJson(text, &error);
    Check(fromJson, error);
    return 0;
}
