#include "game/ragdoll/RagdollSFX.h"

#include "game/flow/SoundEffects.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FailSoft.h"

namespace ty {

void RagdollSFX::VisitRefs(RefRemapper& r) { r(_AudioSources); }

bool RagdollSFX::SfxOn() const { return SoundEffectsOn(engine()); }

AudioSource* RagdollSFX::FirstIdle() const {
    for (auto& s : _AudioSources)
        if (s && !s->isPlaying()) return s.get();
    return nullptr;
}

void RagdollSFX::PlayFrom(const std::vector<AudioClipRef>& clips) {
    if (!SfxOn() || clips.empty()) return;
    AudioSource* src = FirstIdle();
    if (!src) return;
    src->clip = clips[static_cast<size_t>(random().Range(0, static_cast<int>(clips.size())))];
    src->Play();
}

void RagdollSFX::PlayCustomClip(AudioClipRef clip) {
    if (!SfxOn()) return;
    AudioSource* src = FirstIdle();
    if (!src && !_AudioSources.empty()) src = _AudioSources[0].get();
    TY_FAIL_NULL(this, src, "the ragdoll's sound player has no audio source");
    src->clip = std::move(clip);
    src->Play();
}

}  // namespace ty
