#include <gtest/gtest.h>

#include "platform/audio/ClipCache.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Core.h"

using namespace ty;

TEST(ClipCache, SynthesisesEachEffectAndSeedOnceAndGivesWhatAFreshSynthesisGives) {
    const SynthEffect effects[] = {SynthEffect::HitThump, SynthEffect::BoneCrack,
                                   SynthEffect::Cry,      SynthEffect::ButtonClick,
                                   SynthEffect::Footstep, SynthEffect::Shot,
                                   SynthEffect::Explosion};
    ClipCache cache;
    for (SynthEffect fx : effects)
        for (uint32_t seed : {0u, 2u}) {
            SCOPED_TRACE(testing::Message()
                         << "effect " << static_cast<int>(fx) << " seed " << seed);
            AudioClipRef cached = cache.Get(fx, seed);
            AudioClipRef fresh = AudioClip::Synth(fx, seed);
            ASSERT_NE(cached, nullptr);
            EXPECT_EQ(cache.Get(fx, seed), cached);  // the same clip, not a second synthesis
            EXPECT_EQ(cached->name(), fresh->name());
            EXPECT_EQ(cached->data(), fresh->data());  // bit for bit
        }
    // Seeds are variants; the click has none, so every seed shares one.
    EXPECT_NE(cache.Get(SynthEffect::Cry, 0), cache.Get(SynthEffect::Cry, 2));
    EXPECT_NE(cache.Get(SynthEffect::Cry, 0), cache.Get(SynthEffect::HitThump, 0));
    EXPECT_EQ(cache.Get(SynthEffect::ButtonClick, 2), cache.Get(SynthEffect::ButtonClick, 0));
    EXPECT_EQ(cache.size(), 13);
}

TEST(SynthClip, EachEngineKeepsItsOwnClipsAndOneWithoutSoundSynthesisesAfresh) {
    Engine a, b, mute;
    a.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
    b.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
    AudioClipRef inA = SynthClip(a, SynthEffect::Cry, 1);
    EXPECT_EQ(SynthClip(a, SynthEffect::Cry, 1), inA);
    AudioClipRef inB = SynthClip(b, SynthEffect::Cry, 1);
    EXPECT_NE(inB, inA);
    EXPECT_EQ(inB->data(), inA->data());
    EXPECT_EQ(a.GetSystem<SoundSystem>()->clips().size(), 1);

    AudioClipRef once = SynthClip(mute, SynthEffect::HitThump, 1);
    AudioClipRef twice = SynthClip(mute, SynthEffect::HitThump, 1);
    ASSERT_NE(once, nullptr);
    EXPECT_NE(once, twice);
    EXPECT_EQ(once->data(), twice->data());
}
