#include "platform/audio/SoundSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace ty {

namespace {
// Float sums of frame steps land a hair short of the clip's end.
constexpr float kEndSlack = 1e-5f;
}  // namespace

struct SoundSystem::Listener {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
};

SoundSystem::SoundSystem(AudioBackendKind kind) : listener_(std::make_unique<Listener>()) {
    if (kind != AudioBackendKind::Null) {
        std::string error;
        backend_ = MakeOpenAlBackend(&error);
        if (!backend_) {
            Log::Debug("Audio: " + error);
            Log::Warning("no audio device: sound off");
        }
    }
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
    Log::Info(std::string("Audio backend: ") + backend_->name());
}

SoundSystem::~SoundSystem() = default;

const char* SoundSystem::backendName() const { return backend_->name(); }

bool SoundSystem::silent() const {
    return dynamic_cast<NullAudioBackend*>(backend_.get()) != nullptr;
}

void SoundSystem::SetListenerVolume(float volume) {
    listenerVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

int SoundSystem::liveVoices() const { return backend_->liveVoices(); }

VoiceParams SoundSystem::ParamsFor(const AudioSource& s, float volumeScale, bool loop,
                                   bool paused) const {
    VoiceParams p;
    p.gain = s.mute ? 0.0f : std::max(0.0f, s.volume * volumeScale) * listenerVolume_;
    float ts = s.ignoreTimeScale ? 1.0f : std::max(0.0f, s.time().timeScale);
    p.pitch = std::fabs(s.pitch) * ts;
    p.paused = paused || p.pitch <= 0.0f;
    p.pitch = std::clamp(p.pitch, 0.01f, 8.0f);
    p.loop = loop;
    float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    if (blend > 0) {
        Vector3 rel = Quaternion::Inverse(listener_->rotation) *
                      (s.transform().position() - listener_->position);
        p.offset = rel * blend;
    }
    p.minDistance = std::max(0.01f, s.minDistance);
    p.maxDistance = std::max(p.minDistance, s.maxDistance);
    return p;
}

uint32_t SoundSystem::StartVoice(AudioSource& src, const AudioClipRef& clip, float volumeScale,
                                 bool loop, float offset) {
    onSoundStarted.Invoke(
        {clip.get(), src.transform().position(), src.volume * volumeScale, !src.ignoreTimeScale});
    return backend_->Start(clip, ParamsFor(src, volumeScale, loop, false), offset);
}

void SoundSystem::StopVoice(uint32_t id) {
    if (id) backend_->Stop(id);
}

void SoundSystem::OnFrameBegin(Engine& engine) {
    engine_ = &engine;
    const Time& t = engine.time();
    for (AudioSource* s : engine.FindObjectsOfType<AudioSource>()) {
        float dt = s->ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime;
        float step = dt * std::fabs(s->pitch);
        auto advance = [&](AudioSource::Voice& v) {  // false once the voice has ended
            float len = v.clip ? v.clip->length() : 0.0f;
            v.position += step;
            if (v.position < len - kEndSlack) return true;
            if (v.loop && len > 0) {
                v.position = std::fmod(v.position, len);
                return true;
            }
            if (v.backendId) backend_->Stop(v.backendId);
            v.backendId = 0;
            return false;
        };
        s->main_.loop = s->loop;
        if (s->playing_ && !s->paused_ && !advance(s->main_)) {
            s->playing_ = false;
            s->main_ = AudioSource::Voice{};
        }
        auto& shots = s->oneShots_;
        shots.erase(std::remove_if(shots.begin(), shots.end(),
                                   [&](AudioSource::Voice& v) { return !advance(v); }),
                    shots.end());
    }
}

void SoundSystem::OnRender(Engine& engine) {
    if (AudioListener* l = engine.FindObjectOfType<AudioListener>()) {
        listener_->position = l->transform().position();
        listener_->rotation = l->transform().rotation();
    }
    if (silent()) return;
    for (AudioSource* s : engine.FindObjectsOfType<AudioSource>()) Sync(*s);
}

void SoundSystem::Sync(AudioSource& s) {
    if (s.main_.backendId)
        backend_->Update(s.main_.backendId, ParamsFor(s, 1.0f, s.main_.loop, s.paused_));
    for (auto& v : s.oneShots_)
        if (v.backendId) backend_->Update(v.backendId, ParamsFor(s, v.volumeScale, false, false));
}

AudioClipRef SynthClip(const Engine& engine, SynthEffect effect, uint32_t seed) {
    if (SoundSystem* sound = engine.GetSystem<SoundSystem>())
        return sound->clips().Get(effect, seed);
    return AudioClip::Synth(effect, seed);
}

}  // namespace ty
