#pragma once
// The ragdoll's sound player: a small pool of sources; each sound takes the
// first idle source and is dropped when all are busy.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Core.h"

namespace ty {

class AudioSource;

class RagdollSFX : public Behaviour<RagdollSFX> {
public:
    std::vector<Ref<AudioSource>> _AudioSources;
    std::vector<AudioClipRef> _ahClips;
    std::vector<AudioClipRef> _bitClips;
    std::vector<AudioClipRef> _boneClips;

    void PlayAh() { PlayFrom(_ahClips); }
    void PlayBit() { PlayFrom(_bitClips); }
    void PlayBone() { PlayFrom(_boneClips); }
    // Takes over source 0 when every source is busy.
    void PlayCustomClip(AudioClipRef clip);

    void VisitRefs(RefRemapper& r) override;

    // Sound effects are on unless the "SFX" setting says otherwise.
    bool SfxOn() const;

private:
    void PlayFrom(const std::vector<AudioClipRef>& clips);
    AudioSource* FirstIdle() const;
};

}  // namespace ty
