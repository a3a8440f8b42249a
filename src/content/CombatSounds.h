#pragma once
// What each weapon, projectile and trap sounds like: one table from the thing
// that makes a sound to its synthesised clip, shared through the engine's
// clip cache, and the positional source a prop plays it from.
#include "platform/audio/AudioClip.h"

namespace ty {
class AudioSource;
class Engine;
class GameObject;
}  // namespace ty

namespace ty::content {

enum class CombatSound {
    GuitarStrum,     // the guitar gun's shot
    PortalShot,      // the portal gun's shot
    PlungerShot,     // the plunger gun's shot
    BalloonInflate,  // the balloon gun's shot
    BalloonPop,      // a balloon bursting
    DuckQuack,       // the duck guns' shot
    BombBeep,        // the stuck duck bomb, each time its light comes on
    BombExplosion,   // the duck bomb going off
    RainbowBeam,     // the rainbow cat's beam, looped while it fires
    GloveWhack,      // the boxing glove landing its punch
    DartThunk,       // darts falling off their board
    MineExplosion,   // a mine going off
    BounceBoing,     // a bounce pad throwing someone
    GearGrind,       // a gear turning, looped
    WebStretch,      // a body part caught in a spider web
    SlideWhoosh,     // someone entering a push belt
    GateChime,       // someone walking through the double gate
};
inline constexpr int kCombatSoundCount = static_cast<int>(CombatSound::GateChime) + 1;

// The clip of `sound`, synthesised once per engine.
AudioClipRef CombatClip(Engine& engine, CombatSound sound);
// True for the sounds made to be played looped.
bool CombatSoundLoops(CombatSound sound);

// A positional source on `owner` holding the clip of `sound`, silent until
// played; a looping sound's source loops.
AudioSource* AddCombatSource(Engine& engine, GameObject& owner, CombatSound sound,
                             float volume = 1.0f);

}  // namespace ty::content
