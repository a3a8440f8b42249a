#pragma once
// The synthesised sounds of the toy weapons and the traps (mono, 44.1 kHz,
// peak 0.9). One-shots fade in and out; the two loops instead run their last
// sample on into their first, so they repeat without a seam. The seed picks
// a variant. AudioClip::Synth reaches each through its SynthEffect; share
// them through the sound system's ClipCache.
#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace ty {

// True for the effects made to be played looped.
bool SynthEffectLoops(SynthEffect effect);

// A chord strummed across six plucked strings, low to high.
AudioClipRef SynthGuitarStrum(uint32_t seed = 0);
// Air rushing through a rising band, with a shimmering glide on top.
AudioClipRef SynthPortalWhoosh(uint32_t seed = 0);
// A rubber cup letting go: a swoop up and down through an "o".
AudioClipRef SynthPlungerThwop(uint32_t seed = 0);
// Rubber squeaking as it stretches, rising in pitch, with a breath of air.
AudioClipRef SynthBalloonInflate(uint32_t seed = 0);
// A short bright crack with a little low thud.
AudioClipRef SynthBalloonPop(uint32_t seed = 0);
// A nasal, falling "quack".
AudioClipRef SynthDuckQuack(uint32_t seed = 0);
// A short high electronic beep.
AudioClipRef SynthBombBeep(uint32_t seed = 0);
// A rubbery "boing": a tone that wobbles and settles.
AudioClipRef SynthRubberBoing(uint32_t seed = 0);
// Loop: metal teeth clanking at a steady rate over a grinding rumble.
AudioClipRef SynthGearGrind(uint32_t seed = 0);
// A padded whack: a slap on top of a dropping thud.
AudioClipRef SynthGlovePunch(uint32_t seed = 0);
// A dart hitting a board: a woody knock and the shaft's quiver.
AudioClipRef SynthDartThunk(uint32_t seed = 0);
// Loop: a chiptune arpeggio over two chords, pulse lead and triangle bass.
AudioClipRef SynthChipArpeggio(uint32_t seed = 0);
// A sticky strand stretching: creaks quickening over an elastic rising tone.
AudioClipRef SynthWebStretch(uint32_t seed = 0);
// A low whoosh that swells and darkens as it passes.
AudioClipRef SynthSlideWhoosh(uint32_t seed = 0);
// Two bell tones, the second higher.
AudioClipRef SynthGateChime(uint32_t seed = 0);

}  // namespace ty
