// OpenAL Soft behind AudioBackend. Every voice is a listener-relative source
// whose position the audio system computes in the listener's frame, so the
// AL listener never moves. Our frame is left-handed (z forward), OpenAL's
// right-handed (z towards the viewer): z flips here.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"
#include "platform/io/StderrCapture.h"

namespace ty {

namespace {

// Caps the AL sources this backend creates. Start makes a new one only when freeSources_ is empty,
// which means every source is in voices_, so a 97th simultaneous voice is refused.
constexpr int kMaxSources = 96;

// Maps each voice id to one AL source and shares one AL buffer between all voices of a clip.
// Update and Stop ignore an id that is unknown or already stopped. A voice that plays to its end
// keeps its entry and its source until Stop is called.
class OpenAlBackend : public AudioBackend {
public:
    // Takes ownership of the device and the context, which must already be current because the
    // constructor makes an AL call. The name is kept as a pointer, so it has to outlive the
    // backend.
    OpenAlBackend(ALCdevice* device, ALCcontext* context, const char* name)
        : device_(device), context_(context), name_(name) {
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }

    ~OpenAlBackend() override {
        // The order matters: OpenAL refuses to delete a buffer that is attached to a source, so
        // sources go first, and both need the current context. The device closes last because it
        // cannot close while it still has a context.
        for (auto& [id, src] : voices_) {
            alSourceStop(src);
            alDeleteSources(1, &src);
        }
        for (ALuint s : freeSources_) alDeleteSources(1, &s);
        for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    const char* name() const override { return name_; }

    // Returns 0 when no voice could start: a null or empty clip, a failed upload, or no source to
    // be had. Voice ids begin at 1.
    uint32_t Start(const AudioClipRef& clip, const VoiceParams& p, float offsetSeconds) override {
        if (!clip || clip->samples() == 0) return 0;
        ALuint buffer = BufferFor(clip);
        if (!buffer) return 0;
        ALuint src = 0;
        if (!freeSources_.empty()) {
            src = freeSources_.back();
            freeSources_.pop_back();
        } else {
            if (static_cast<int>(voices_.size()) >= kMaxSources) return 0;
            // Clears an error left by an earlier call, so that the check below speaks for
            // alGenSources alone.
            alGetError();
            alGenSources(1, &src);
            if (alGetError() != AL_NO_ERROR) return 0;
        }
        alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        Apply(src, p);
        if (offsetSeconds > 0) alSourcef(src, AL_SEC_OFFSET, offsetSeconds);
        if (!p.paused) alSourcePlay(src);
        uint32_t id = nextId_++;
        voices_[id] = src;
        return id;
    }

    void Update(uint32_t voice, const VoiceParams& p) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        Apply(it->second, p);
        // The state is read first because alSourcePlay on a source that is already playing would
        // restart it from the beginning. A voice that has played out is AL_STOPPED, so it matches
        // neither case and is not replayed.
        ALint state = 0;
        alGetSourcei(it->second, AL_SOURCE_STATE, &state);
        if (p.paused && state == AL_PLAYING) alSourcePause(it->second);
        if (!p.paused && state == AL_PAUSED) alSourcePlay(it->second);
    }

    void Stop(uint32_t voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        ALuint src = it->second;
        voices_.erase(it);
        alSourceStop(src);
        // Detaching the buffer lets SweepBuffers delete it while the source waits in freeSources_
        // for the next Start.
        alSourcei(src, AL_BUFFER, 0);
        freeSources_.push_back(src);
        ++stopsSinceSweep_;
        // A sweep walks all voices and buffers, so it runs on the 65th stop since the last one
        // instead of on each.
        if (stopsSinceSweep_ > 64) SweepBuffers();
    }

    int liveVoices() const override { return static_cast<int>(voices_.size()); }

private:
    struct Buffer {
        // Weak, so that the cache does not keep a clip alive; expiry is what lets SweepBuffers
        // free the buffer.
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    ALuint BufferFor(const AudioClipRef& clip) {
        auto it = buffers_.find(clip->id());
        if (it != buffers_.end()) return it->second.buffer;
        std::vector<int16_t> pcm(clip->data().size());
        // Clamping comes first because a value outside the 16-bit range would not survive the
        // cast. 0.5 becomes 16383 (16383.5 cut off), 2.0 becomes 32767 and -1.0 becomes -32767.
        std::transform(clip->data().begin(), clip->data().end(), pcm.begin(), [](float v) {
            return static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        });
        ALuint b = 0;
        alGetError();
        alGenBuffers(1, &b);
        alBufferData(b, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency());
        if (alGetError() != AL_NO_ERROR) {
            Log::Warning("Audio: could not upload clip \"" + clip->name() + "\"");
            alDeleteBuffers(1, &b);
            return 0;
        }
        buffers_[clip->id()] = Buffer{clip, b};
        return b;
    }

    // Frees buffers of clips nobody holds any more and no voice plays.
    void SweepBuffers() {
        stopsSinceSweep_ = 0;
        std::vector<ALuint> inUse;
        for (auto& [id, src] : voices_) {
            ALint b = 0;
            alGetSourcei(src, AL_BUFFER, &b);
            inUse.push_back(static_cast<ALuint>(b));
        }
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            bool used = std::find(inUse.begin(), inUse.end(), it->second.buffer) != inUse.end();
            if (it->second.clip.expired() && !used) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    static void Apply(ALuint src, const VoiceParams& p) {
        alSourcef(src, AL_GAIN, p.gain);
        alSourcef(src, AL_PITCH, p.pitch);
        alSourcei(src, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        alSource3f(src, AL_POSITION, p.offset.x, p.offset.y, -p.offset.z);
        // With the clamped inverse model and a rolloff of 1, the gain is minDistance divided by
        // the distance: at minDistance 2 a voice 8 away plays at 0.25. Nearer than minDistance or
        // beyond maxDistance the gain stays level.
        alSourcef(src, AL_REFERENCE_DISTANCE, p.minDistance);
        alSourcef(src, AL_MAX_DISTANCE, p.maxDistance);
        alSourcef(src, AL_ROLLOFF_FACTOR, 1.0f);
    }

    ALCdevice* device_;
    ALCcontext* context_;
    const char* name_;
    std::unordered_map<uint32_t, ALuint> voices_;
    std::vector<ALuint> freeSources_;
    std::unordered_map<uint64_t, Buffer> buffers_;
    uint32_t nextId_ = 1;
    int stopsSinceSweep_ = 0;
};

// Returns a context that is already current, or null with nothing left over; closing the device
// stays with the caller.
ALCcontext* MakeContext(ALCdevice* device, const ALCint* attrs) {
    ALCcontext* ctx = alcCreateContext(device, attrs);
    if (!ctx) return nullptr;
    if (!alcMakeContextCurrent(ctx)) {
        alcDestroyContext(ctx);
        return nullptr;
    }
    return ctx;
}

}  // namespace

std::unique_ptr<AudioBackend> MakeOpenAlBackend(std::string* error) {
    // Without a sound card ALSA and OpenAL Soft print a dozen lines each to stderr while
    // they probe; keep them for the debug log instead. No other thread runs yet.
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string chatter;
    {
        StderrCapture capture;
        device = alcOpenDevice(nullptr);
        if (device) {
            context = MakeContext(device, nullptr);
            if (!context) alcCloseDevice(device);
        }
        chatter = capture.Finish();
    }
    for (size_t at = 0; at < chatter.size();) {
        size_t end = chatter.find('\n', at);
        if (end == std::string::npos) end = chatter.size();
        if (end > at) Log::Debug("Audio driver: " + chatter.substr(at, end - at));
        at = end + 1;
    }
    // OpenAL Soft reads its driver list once per process, so there is no second try here:
    // ALSOFT_DRIVERS=null set before the game starts picks its null driver instead.
    if (!device) {
        if (error) *error = "alcOpenDevice found no device";
        return nullptr;
    }
    if (!context) {
        if (error) *error = "alcCreateContext failed";
        return nullptr;
    }
    return std::make_unique<OpenAlBackend>(device, context, "OpenAL");
}

}  // namespace ty
