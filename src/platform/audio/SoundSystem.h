#pragma once
// The sound system: advances every active AudioSource's playback clock at
// the start of each frame, ends finished voices, and keeps the device's
// voices in step with the sources (volume, pitch times the time scale, loop,
// position relative to the listener) after the frame.
//
// Backends: OpenAL Soft on the default device (its null driver when
// ALSOFT_DRIVERS=null is set); without one, our null backend, announced by
// one warning and nothing else. Both keep the same clock, so isPlaying never
// depends on the machine's sound card.
//
// It also owns what one engine's sounds share: the listener volume and the
// cache of synthesised clips, and tells listeners of every sound started.
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipCache.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace ty {

class AudioBackend;
class AudioSource;
struct VoiceParams;
class Engine;

enum class AudioBackendKind { Auto, OpenAL, Null };

// A sound as it starts: the clip, where its source stands and its volume (the
// source's times the one-shot's, before the listener volume).
struct SoundStart {
    const AudioClip* clip = nullptr;
    Vector3 position;
    float volume = 1.0f;
    // False for sources that play outside game time (interface clicks).
    bool gameTime = true;
};

class SoundSystem : public EngineSystem {
public:
    // Auto and OpenAL fall back to the null backend (logged) when no device opens.
    explicit SoundSystem(AudioBackendKind kind = AudioBackendKind::Auto);
    ~SoundSystem() override;

    const char* backendName() const;
    bool silent() const;  // the null backend: nothing is heard

    // Master volume of everything this engine plays, clamped to 0..1 (NaN reads as 1);
    // kept across scenes.
    void SetListenerVolume(float volume);
    float listenerVolume() const { return listenerVolume_; }

    ClipCache& clips() { return clips_; }

    void OnFrameBegin(Engine& engine) override;
    void OnRender(Engine& engine) override;

    // Device voices alive now (main clips and one-shots).
    int liveVoices() const;

    // Each Play and PlayOneShot that starts a voice, on every backend (the null one too).
    Event<const SoundStart&> onSoundStarted;

private:
    friend class AudioSource;
    struct Listener;
    uint32_t StartVoice(AudioSource& src, const AudioClipRef& clip, float volumeScale, bool loop,
                        float offset);
    void StopVoice(uint32_t id);
    void Sync(AudioSource& src);
    VoiceParams ParamsFor(const AudioSource& s, float volumeScale, bool loop, bool paused) const;

    std::unique_ptr<AudioBackend> backend_;
    Engine* engine_ = nullptr;
    std::unique_ptr<Listener> listener_;
    float listenerVolume_ = 1.0f;
    ClipCache clips_;
};

// The effect from the engine's clip cache; synthesised afresh (and not kept) when the
// engine has no sound system.
AudioClipRef SynthClip(const Engine& engine, SynthEffect effect, uint32_t seed = 0);

}  // namespace ty
