#include "platform/audio/AudioSource.h"

#include "platform/audio/SoundSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/FailSoft.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace ty {

// The copy takes the settings and starts with no voices, because the backend ids belong to the
// original and two owners would stop the same voice.
AudioSource::AudioSource(const AudioSource& o)
    : Behaviour<AudioSource>(o),
      clip(o.clip),
      volume(o.volume),
      pitch(o.pitch),
      loop(o.loop),
      mute(o.mute),
      playOnAwake(o.playOnAwake),
      spatialBlend(o.spatialBlend),
      minDistance(o.minDistance),
      maxDistance(o.maxDistance),
      ignoreTimeScale(o.ignoreTimeScale) {}

SoundSystem* AudioSource::system() const { return engine().GetSystem<SoundSystem>(); }

void AudioSource::Play() {
    if (!clip) {
        TY_WARN_ONCE_PER(this, gameObject().name,
                         "AudioSource on \"" + gameObject().name + "\": Play without a clip");
        return;
    }
    if (main_.backendId)
        if (SoundSystem* s = system()) s->StopVoice(main_.backendId);
    main_ = Voice{clip, 0.0f, 1.0f, loop, 0};
    playing_ = true;
    paused_ = false;
    if (SoundSystem* s = system(); s && isActiveAndEnabled())
        main_.backendId = s->StartVoice(*this, clip, 1.0f, loop, 0.0f);
}

void AudioSource::Stop() {
    if (main_.backendId)
        if (SoundSystem* s = system()) s->StopVoice(main_.backendId);
    main_ = Voice{};
    playing_ = false;
    paused_ = false;
}

void AudioSource::Pause() {
    // Just the flag changes here; the device hears of it at the next Sync, and one-shots play on.
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(AudioClipRef c, float volumeScale) {
    if (!c) {
        TY_WARN_ONCE_PER(
            this, gameObject().name,
            "AudioSource on \"" + gameObject().name + "\": PlayOneShot without a clip");
        return;
    }
    if (!isActiveAndEnabled()) return;  // a disabled source plays nothing
    Voice v{c, 0.0f, volumeScale, false, 0};
    if (SoundSystem* s = system()) v.backendId = s->StartVoice(*this, c, volumeScale, false, 0.0f);
    oneShots_.push_back(std::move(v));
}

void AudioSource::StopAll() {
    SoundSystem* s = system();
    if (s) {
        if (main_.backendId) s->StopVoice(main_.backendId);
        for (Voice& v : oneShots_)
            if (v.backendId) s->StopVoice(v.backendId);
    }
    main_ = Voice{};
    oneShots_.clear();
    playing_ = false;
    paused_ = false;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { StopAll(); }

void AudioSource::OnDestroy() { StopAll(); }

}  // namespace ty
