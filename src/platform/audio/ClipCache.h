#pragma once
// Synthesised clips shared by everything one engine builds: every skin asks
// for the same cries, hits and cracks, and each is synthesised once. Owned by
// the engine's SoundSystem, so two engines share nothing. Main thread only.
#include <cstdint>
#include <map>
#include <utility>

#include "platform/audio/AudioClip.h"

namespace ty {

class ClipCache {
public:
    // The clip of `effect` and `seed`, synthesised on the first request.
    AudioClipRef Get(SynthEffect effect, uint32_t seed = 0);
    // Distinct clips synthesised so far.
    int size() const { return static_cast<int>(clips_.size()); }

private:
    std::map<std::pair<SynthEffect, uint32_t>, AudioClipRef> clips_;
};

}  // namespace ty
