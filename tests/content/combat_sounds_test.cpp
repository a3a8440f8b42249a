// Every weapon and trap makes its own sound: the table of clips, the weapon
// templates' shot clips, and placed traps whose events start their sources.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "FlatYard.h"
#include "content/CombatSounds.h"
#include "content/EditorCatalogue.h"
#include "content/Weapons.h"
#include "game/props/Mine.h"
#include "game/props/TriggerAction.h"
#include "game/weapons/BoxingGlove.h"
#include "game/weapons/NyanCat.h"
#include "game/weapons/Weapon.h"
#include "platform/audio/AudioSource.h"

namespace ty::testing {
namespace {

using content::CombatClip;
using content::CombatSound;
using Sounds = FlatYard;

AudioSource* SourceOf(GameObject& g) { return g.GetComponent<AudioSource>(); }

TEST_F(Sounds, EverySoundHasItsOwnClipMadeOncePerEngine) {
    std::set<const AudioClip*> seen;
    for (int i = 0; i < content::kCombatSoundCount; ++i) {
        const auto s = static_cast<CombatSound>(i);
        AudioClipRef c = CombatClip(e, s);
        ASSERT_NE(c, nullptr) << i;
        SCOPED_TRACE(c->name());
        EXPECT_EQ(CombatClip(e, s), c) << "synthesised again";
        EXPECT_TRUE(seen.insert(c.get()).second) << "two sounds share one clip";
    }
    EXPECT_TRUE(content::CombatSoundLoops(CombatSound::RainbowBeam));
    EXPECT_TRUE(content::CombatSoundLoops(CombatSound::GearGrind));
    EXPECT_FALSE(content::CombatSoundLoops(CombatSound::BombBeep));

    // A prop's source: positional, quiet until asked, looping only for a loop.
    GameObject* g = e.CreateGameObject("Speaker");
    for (CombatSound s : {CombatSound::DartThunk, CombatSound::RainbowBeam}) {
        AudioSource* src = content::AddCombatSource(e, *g, s, 0.6f);
        EXPECT_EQ(src->clip, CombatClip(e, s));
        EXPECT_FALSE(src->isPlaying());
        EXPECT_FALSE(src->playOnAwake);
        EXPECT_EQ(src->loop, content::CombatSoundLoops(s));
        EXPECT_EQ(src->spatialBlend, 1.0f);
        EXPECT_EQ(src->volume, 0.6f);
    }
}

TEST_F(Sounds, EveryWeaponShootsWithItsOwnSound) {
    const std::map<int, CombatSound> shots = {
        {content::kGuitarGunId, CombatSound::GuitarStrum},
        {content::kPortalGunId, CombatSound::PortalShot},
        {content::kPlungerGunId, CombatSound::PlungerShot},
        {content::kBalloonGunId, CombatSound::BalloonInflate},
        {content::kDuckGunId, CombatSound::DuckQuack},
        {content::kExplodingDuckGunId, CombatSound::DuckQuack},
    };
    // Weapons whose sound is a loop held with the fire button, not one per shot.
    const std::map<int, CombatSound> loops = {
        {content::kRainbowCatGunId, CombatSound::RainbowBeam},
    };
    const auto templates = content::WeaponTemplates(e);
    ASSERT_EQ(templates.size(), shots.size() + loops.size()) << "a weapon without an entry here";
    for (size_t id = 0; id < templates.size(); ++id) {
        SCOPED_TRACE(templates[id]->name);
        auto* w = templates[id]->GetComponent<Weapon>();
        ASSERT_TRUE(w);
        const int key = static_cast<int>(id);
        if (auto loop = loops.find(key); loop != loops.end()) {
            auto* beam = templates[id]->GetComponentInChildren<NyanCat>();
            ASSERT_TRUE(beam && beam->_AudioSource);
            EXPECT_EQ(beam->_AudioSource->clip, CombatClip(e, loop->second));
            EXPECT_TRUE(beam->_AudioSource->loop);
        } else {
            EXPECT_EQ(w->shootClip, CombatClip(e, shots.at(key)));
        }
    }
}

// Each trap with its sound, and how content makes it sound: when a body part
// enters its trigger, when it goes off, or all the time.
enum class Cue { Enter, Explode, Always };

TEST_F(Sounds, PlacedTrapsSoundWhenTheirEventsFire) {
    struct Expected {
        CombatSound sound;
        Cue cue;
    };
    const std::map<std::string, Expected> traps = {
        {"Mine", {CombatSound::MineExplosion, Cue::Explode}},
        {"Bounce Pad", {CombatSound::BounceBoing, Cue::Enter}},
        {"Push Belt", {CombatSound::SlideWhoosh, Cue::Enter}},
        {"Gear", {CombatSound::GearGrind, Cue::Always}},
        {"Spider Web", {CombatSound::WebStretch, Cue::Enter}},
        {"Gate X2", {CombatSound::GateChime, Cue::Enter}},
    };
    int found = 0;
    float x = 10.0f;
    for (const auto& entry : content::EditorCatalogue(e)) {
        auto it = traps.find(entry.name);
        if (it == traps.end()) continue;
        ++found;
        SCOPED_TRACE(entry.name);
        GameObject* g =
            e.Instantiate(*entry.templateObject, Vector3{x += 6.0f, 0, 10}, Quaternion::identity());
        AudioSource* src = SourceOf(*g);
        ASSERT_TRUE(src);
        EXPECT_EQ(src->clip, CombatClip(e, it->second.sound));
        Frames(1);
        if (it->second.cue == Cue::Always) {
            EXPECT_TRUE(src->isPlaying() && src->loop) << "a loop from the start";
            Frames(120);
            EXPECT_TRUE(src->isPlaying()) << "the loop stopped";
            continue;
        }
        EXPECT_FALSE(src->isPlaying()) << "sounding before anything happened";
        if (it->second.cue == Cue::Enter) {
            auto* action = g->GetComponent<TriggerAction>();
            ASSERT_TRUE(action);
            action->_Event.Invoke();
        } else {
            g->GetComponent<Mine>()->_eventAtDestroy.Invoke();
        }
        EXPECT_TRUE(src->isPlaying());
    }
    EXPECT_EQ(found, static_cast<int>(traps.size())) << "a trap is missing from the shop";
}

TEST_F(Sounds, TheGloveWhacksWhenItsPunchLandsNotBefore) {
    GameObject* g =
        e.Instantiate(*content::BoxingGloveTemplate(e), Vector3{0, 0, 12}, Quaternion::identity());
    AudioSource* src = SourceOf(*g);
    ASSERT_TRUE(src);
    EXPECT_EQ(src->clip, CombatClip(e, CombatSound::GloveWhack));
    Frames(2);
    EXPECT_FALSE(src->isPlaying());
    g->GetComponent<BoxingGlove>()->PlayAnimation();
    Frames(2);
    EXPECT_FALSE(src->isPlaying()) << "whacked before the glove was out";
    Frames(6);
    EXPECT_TRUE(src->isPlaying()) << "no whack 0.13 s into the punch";
}

}  // namespace
}  // namespace ty::testing
