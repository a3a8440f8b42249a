#pragma once
// A sound emitter on a scene object and the listener it is heard by. The
// playback clock is ours, not the device's: a source plays for exactly
// length / pitch seconds of game time (scaled, unless it ignores the time
// scale) on every backend, so game logic that asks isPlaying behaves the
// same with or without a sound card. Needs a SoundSystem in the engine to
// advance and to be heard.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace ty {

class SoundSystem;

class AudioSource : public Behaviour<AudioSource> {
public:
    AudioClipRef clip;
    float volume = 1.0f;
    float pitch = 1.0f;  // playback speed; 0 holds the sound still
    bool loop = false;
    // Silences the source; it keeps playing (and reports so).
    bool mute = false;
    bool playOnAwake = true;
    // 0 = heard the same everywhere, 1 = fully positional.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;    // full volume up to here, metres
    float maxDistance = 500.0f;  // no further fading beyond
    // Advance with real time even in slow motion.
    bool ignoreTimeScale = false;

    AudioSource() = default;
    AudioSource(const AudioSource& o);

    // Restarts `clip` from the beginning; does nothing (logged once per object name) without one.
    void Play();
    // Stops the main clip; one-shots finish on their own.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `c` on top, unaffected by Stop, loop and later clip changes.
    void PlayOneShot(AudioClipRef c, float volumeScale = 1.0f);

    // The main clip is playing (one-shots are counted apart).
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }
    // Seconds into the main clip.
    float playbackPosition() const { return main_.position; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class SoundSystem;
    struct Voice {
        AudioClipRef clip;
        float position = 0;  // seconds into the clip
        float volumeScale = 1;
        bool loop = false;
        uint32_t backendId = 0;
    };
    SoundSystem* system() const;
    void StopAll();

    Voice main_;
    bool playing_ = false;
    bool paused_ = false;
    std::vector<Voice> oneShots_;
};

// The ears: the first active listener's pose places positional sources.
class AudioListener : public Behaviour<AudioListener> {};

}  // namespace ty
