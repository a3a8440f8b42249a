#include "platform/audio/ClipCache.h"

namespace ty {

AudioClipRef ClipCache::Get(SynthEffect effect, uint32_t seed) {
    // The click has no variants: one entry, whatever seed is asked for.
    if (effect == SynthEffect::ButtonClick) seed = 0;
    AudioClipRef& clip = clips_[{effect, seed}];
    if (!clip) clip = AudioClip::Synth(effect, seed);
    return clip;
}

}  // namespace ty
