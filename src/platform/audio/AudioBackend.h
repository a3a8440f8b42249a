#pragma once
// What the audio system asks of a sound device. Voices are started, updated
// and stopped by id; the system keeps the playback clock and says when a
// voice ends. Internal to platform/audio.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/math/Vector.h"

namespace ty {

struct VoiceParams {
    float gain = 1;   // volume, mute and listener volume applied
    float pitch = 1;  // > 0; the time scale applied
    bool loop = false;
    bool paused = false;
    // Offset from the listener in its own frame (x right, y up, z forward), metres;
    // zero for non-positional sounds.
    Vector3 offset;
    float minDistance = 1;
    float maxDistance = 500;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // 0 when the voice cannot start (no free channel); the sound is then silent.
    virtual uint32_t Start(const AudioClipRef& clip, const VoiceParams& p, float offsetSeconds) = 0;
    virtual void Update(uint32_t voice, const VoiceParams& p) = 0;
    virtual void Stop(uint32_t voice) = 0;
    virtual int liveVoices() const = 0;
};

class NullAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    uint32_t Start(const AudioClipRef&, const VoiceParams&, float) override {
        ++live_;
        return next_++;
    }
    void Update(uint32_t, const VoiceParams&) override {}
    void Stop(uint32_t) override { --live_; }
    int liveVoices() const override { return live_; }

private:
    uint32_t next_ = 1;
    int live_ = 0;
};

// Null (with the reason in `error`) when no device opens. What the drivers print to
// stderr meanwhile goes to the debug log. Call before other threads start.
std::unique_ptr<AudioBackend> MakeOpenAlBackend(std::string* error);

}  // namespace ty
