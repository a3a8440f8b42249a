#pragma once
// Sound clips: immutable PCM buffers (float samples in [-1, 1], mono or
// stereo interleaved) shared by every source that plays them, plus the
// procedurally synthesised effects the game ships instead of sound files.
// The `seed` of a synthesised effect picks a variant, so a list of clips
// can hold several that differ slightly.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ty {

class AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;

// The synthesised effects a cache can key by effect and seed (the engine hum and
// the plain tone take other parameters and are not among them). Those from the
// guitar strum on are the weapons' and props' (platform/audio/SynthToys.h).
enum class SynthEffect {
    HitThump,
    BoneCrack,
    Cry,
    ButtonClick,
    Footstep,
    Shot,
    Explosion,
    GuitarStrum,
    PortalWhoosh,
    PlungerThwop,
    BalloonInflate,
    BalloonPop,
    DuckQuack,
    BombBeep,
    RubberBoing,
    GearGrind,
    GlovePunch,
    DartThunk,
    ChipArpeggio,
    WebStretch,
    SlideWhoosh,
    GateChime,
};
inline constexpr int kSynthEffectCount = static_cast<int>(SynthEffect::GateChime) + 1;

class AudioClip {
public:
    static constexpr int kSynthRate = 44100;

    // Null (logged) for a channel count other than 1 or 2, a rate below 1 or a
    // sample count that is not a whole number of frames.
    static AudioClipRef Create(std::string name, std::vector<float> samples, int channels,
                               int frequency);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames (one sample per channel).
    int samples() const { return static_cast<int>(data_.size()) / channels_; }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    const std::vector<float>& data() const { return data_; }
    // Unique for the life of the program (backends cache their buffers by it).
    uint64_t id() const { return id_; }

    // ---- synthesised effects (mono, 44.1 kHz, peak 0.9) ----
    // The same clip as the named function below with `seed` (ignored by the click).
    // Each call synthesises afresh: share clips through the sound system's ClipCache.
    static AudioClipRef Synth(SynthEffect effect, uint32_t seed = 0);
    // A body landing: a low falling thump.
    static AudioClipRef SynthHitThump(uint32_t seed = 0);
    // A bone snapping: a cluster of sharp crackles over a short knock.
    static AudioClipRef SynthBoneCrack(uint32_t seed = 0);
    // A voiced "ah" yelp with a rising then falling pitch.
    static AudioClipRef SynthCry(uint32_t seed = 0);
    // A short interface tick.
    static AudioClipRef SynthButtonClick();
    // A soft step on ground.
    static AudioClipRef SynthFootstep(uint32_t seed = 0);
    // A falling "pew" for toy weapons.
    static AudioClipRef SynthShot(uint32_t seed = 0);
    // A rumbling blast.
    static AudioClipRef SynthExplosion(uint32_t seed = 0);
    // An engine hum that loops without a seam (a whole number of cycles).
    static AudioClipRef SynthEngineLoop(float baseHz = 55.0f);
    // A plain sine tone with short fades.
    static AudioClipRef SynthTone(float hz, float seconds, float amplitude = 0.5f);

private:
    AudioClip() = default;
    std::string name_;
    std::vector<float> data_;
    int channels_ = 1;
    int frequency_ = kSynthRate;
    uint64_t id_ = 0;
};

}  // namespace ty
