// Feeds arbitrary bytes to the replay decoder. Every refusal must say why in
// one line; a recording it accepts must encode back to the same bytes and play
// to its end. The checksum is resealed on a second pass, so the structural
// checks behind it are reached without the fuzzer having to find a CRC.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayPlayback.h"

namespace {

using namespace ty::replay;

void Check(const std::vector<uint8_t>& bytes) {
    std::string error;
    auto r = Decode(bytes, error);
    if (!r) {
        if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
        return;
    }
    if (Encode(*r) != bytes) __builtin_trap();
    Playback p(*r);
    p.Seek(p.frameCount());
    if (!p.atEnd()) __builtin_trap();
    p.Seek(p.frameCount() / 2);
    if (p.applied() != p.frameCount() / 2) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    Check(bytes);
    if (bytes.size() >= kHeaderBytes) {
        const uint32_t c = Crc32({bytes.data() + kHeaderBytes, bytes.size() - kHeaderBytes});
        std::memcpy(bytes.data() + 16, &c, 4);
        Check(bytes);
    }
    return 0;
}
