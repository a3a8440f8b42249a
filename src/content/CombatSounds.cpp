#include "content/CombatSounds.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSystem.h"
#include "platform/audio/SynthToys.h"
#include "platform/core/Core.h"

namespace ty::content {
namespace {

struct Voice {
    SynthEffect effect;
    uint32_t seed;
};

// In CombatSound order. The two blasts are different takes of one explosion.
constexpr Voice kVoices[kCombatSoundCount] = {
    {SynthEffect::GuitarStrum, 0},  {SynthEffect::PortalWhoosh, 0},
    {SynthEffect::PlungerThwop, 0}, {SynthEffect::BalloonInflate, 0},
    {SynthEffect::BalloonPop, 0},   {SynthEffect::DuckQuack, 0},
    {SynthEffect::BombBeep, 0},     {SynthEffect::Explosion, 5},
    {SynthEffect::ChipArpeggio, 0}, {SynthEffect::GlovePunch, 0},
    {SynthEffect::DartThunk, 0},    {SynthEffect::Explosion, 3},
    {SynthEffect::RubberBoing, 0},  {SynthEffect::GearGrind, 0},
    {SynthEffect::WebStretch, 0},   {SynthEffect::SlideWhoosh, 0},
    {SynthEffect::GateChime, 0},
};

const Voice& VoiceOf(CombatSound s) { return kVoices[static_cast<int>(s)]; }

}  // namespace

AudioClipRef CombatClip(Engine& e, CombatSound s) {
    return SynthClip(e, VoiceOf(s).effect, VoiceOf(s).seed);
}

bool CombatSoundLoops(CombatSound s) { return SynthEffectLoops(VoiceOf(s).effect); }

AudioSource* AddCombatSource(Engine& e, GameObject& owner, CombatSound s, float volume) {
    auto* src = owner.AddComponent<AudioSource>();
    src->clip = CombatClip(e, s);
    src->playOnAwake = false;
    src->loop = CombatSoundLoops(s);
    src->spatialBlend = 1.0f;
    src->volume = volume;
    return src;
}

}  // namespace ty::content
