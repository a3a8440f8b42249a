// Every keyed effect, old and new, through AudioClip::Synth: audible, within
// level, free of clicks at its ends (or at its seam, for a loop), the same
// for a seed, and unlike every other effect by simple measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthToys.h"

using namespace ty;

namespace {

constexpr float kRate = AudioClip::kSynthRate;

std::vector<SynthEffect> AllEffects() {
    std::vector<SynthEffect> all;
    for (int i = 0; i < kSynthEffectCount; ++i) all.push_back(static_cast<SynthEffect>(i));
    return all;
}

float Peak(const std::vector<float>& d, size_t from, size_t to) {
    float m = 0;
    for (size_t i = from; i < to; ++i) m = std::max(m, std::fabs(d[i]));
    return m;
}

float Rms(const std::vector<float>& d, size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < to; ++i) e += d[i] * d[i];
    return static_cast<float>(std::sqrt(e / static_cast<double>(to - from)));
}

// Crude but telling: the length, how bright it is (the rms frequency, from the
// energy of the slope against that of the signal), how often it crosses zero
// (as a tone's frequency in Hz) and where in time its energy sits (0 to 1).
struct Features {
    float length, brightness, crossings, timeCentre;
};

Features Measure(const AudioClip& c) {
    const auto& d = c.data();
    double e = 0, slope = 0, timed = 0;
    int zc = 0;
    for (size_t i = 1; i < d.size(); ++i) {
        const double v = d[i], dv = d[i] - d[i - 1];
        e += v * v;
        slope += dv * dv;
        timed += v * v * static_cast<double>(i);
        if ((d[i] >= 0) != (d[i - 1] >= 0)) ++zc;
    }
    return {c.length(), static_cast<float>(kRate / 6.2831853 * std::sqrt(slope / e)),
            static_cast<float>(zc) / c.length() / 2.0f,
            static_cast<float>(timed / e / static_cast<double>(d.size()))};
}

float Apart(float a, float b) { return std::fabs(a - b) / std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

TEST(SynthEffects, EveryEffectIsAudibleWithinLevelAndFreeOfClicks) {
    for (SynthEffect fx : AllEffects())
        for (uint32_t seed : {0u, 7u}) {
            AudioClipRef c = AudioClip::Synth(fx, seed);
            ASSERT_NE(c, nullptr) << static_cast<int>(fx);
            SCOPED_TRACE(c->name());
            EXPECT_EQ(c->channels(), 1);
            EXPECT_EQ(c->frequency(), AudioClip::kSynthRate);
            const auto& d = c->data();
            ASSERT_GT(c->length(), 0.04f);
            EXPECT_LT(c->length(), 1.5f) << "an effect, not a track";
            for (float v : d) ASSERT_TRUE(std::isfinite(v));
            const float peak = Peak(d, 0, d.size());
            EXPECT_GT(peak, 0.3f);
            EXPECT_LE(peak, 0.9f + 1e-5f);
            EXPECT_GT(Rms(d, 0, d.size()), 0.02f);

            const size_t edge = static_cast<size_t>(0.0005f * kRate);
            const size_t n = d.size();
            if (SynthEffectLoops(fx)) {
                // The last sample runs on into the first, and the sound keeps up to the end.
                EXPECT_LT(std::fabs(d.back() - d.front()), 0.05f);
                const size_t tail = static_cast<size_t>(0.05f * kRate);
                EXPECT_GT(Rms(d, n - tail, n), 0.25f * Rms(d, 0, n)) << "a loop that fades out";
            } else {
                EXPECT_LT(std::fabs(d.front()), 0.01f);
                EXPECT_LT(std::fabs(d.back()), 0.01f);
                EXPECT_LE(Peak(d, 0, edge), 0.5f * peak) << "starts at full level";
                EXPECT_LE(Peak(d, n - edge, n), 0.5f * peak) << "stops at full level";
            }
        }
}

TEST(SynthEffects, ASeedAlwaysGivesTheSameClipAndAnotherSeedAVariant) {
    for (SynthEffect fx : AllEffects()) {
        AudioClipRef a = AudioClip::Synth(fx, 3);
        SCOPED_TRACE(a->name());
        EXPECT_EQ(AudioClip::Synth(fx, 3)->data(), a->data());
        if (fx == SynthEffect::ButtonClick) continue;  // the one effect without variants
        EXPECT_NE(AudioClip::Synth(fx, 4)->data(), a->data());
    }
}

TEST(SynthEffects, EachEffectSitsInTheRangeOfWhatItImitates) {
    // Zero crossings per second as a tone's frequency in Hz: a tone's pitch, or for
    // noise where its energy lies.
    struct Band {
        SynthEffect fx;
        float lowHz, highHz;
    };
    const Band bands[] = {
        {SynthEffect::GuitarStrum, 800, 2000},     // strings of 98 to 392 Hz, bright at the pick
        {SynthEffect::PortalWhoosh, 1500, 3500},   // a band rising from 400 Hz to 3 kHz
        {SynthEffect::PlungerThwop, 150, 400},     // a swoop that spends most time low
        {SynthEffect::BalloonInflate, 900, 2000},  // 320 Hz rising threefold, a 1.6 kHz body
        {SynthEffect::BalloonPop, 800, 3000},      // a crack
        {SynthEffect::DuckQuack, 800, 1500},       // a nasal formant near 1 kHz
        {SynthEffect::BombBeep, 1800, 2200},       // a 2 kHz tone
        {SynthEffect::RubberBoing, 120, 300},      // about 200 Hz, wobbling
        {SynthEffect::GearGrind, 350, 900},        // a 600 Hz grind with clanks above
        {SynthEffect::GlovePunch, 80, 250},        // a thud falling to 85 Hz
        {SynthEffect::DartThunk, 250, 700},        // wood ringing at 480 Hz
        {SynthEffect::ChipArpeggio, 500, 1300},    // notes of 440 to 1050 Hz over a bass
        {SynthEffect::WebStretch, 200, 600},       // a tone rising from 140 Hz, creaks above
        {SynthEffect::SlideWhoosh, 300, 900},      // noise under a cutoff falling to 300 Hz
        {SynthEffect::GateChime, 1200, 2200},      // bells at 1.3 and 1.76 kHz
    };
    for (const Band& b : bands)
        for (uint32_t seed : {0u, 5u}) {
            AudioClipRef c = AudioClip::Synth(b.fx, seed);
            const float hz = Measure(*c).crossings;
            EXPECT_GE(hz, b.lowHz) << c->name();
            EXPECT_LE(hz, b.highHz) << c->name();
        }
    // The whooshes: the slide's is darker than the portal's.
    EXPECT_LT(Measure(*AudioClip::Synth(SynthEffect::SlideWhoosh, 1)).brightness,
              0.6f * Measure(*AudioClip::Synth(SynthEffect::PortalWhoosh, 1)).brightness);
    // The pop is the brightest sound a balloon makes, and over much sooner.
    const Features pop = Measure(*AudioClip::Synth(SynthEffect::BalloonPop, 1));
    const Features inflate = Measure(*AudioClip::Synth(SynthEffect::BalloonInflate, 1));
    EXPECT_GT(pop.brightness, 2.0f * inflate.brightness);
    EXPECT_LT(pop.timeCentre, 0.5f * inflate.timeCentre);
}

TEST(SynthEffects, NoTwoEffectsMeasureAlike) {
    for (uint32_t seed : {0u, 1u, 2u}) {
        std::vector<AudioClipRef> clips;
        std::vector<Features> f;
        for (SynthEffect fx : AllEffects()) {
            clips.push_back(AudioClip::Synth(fx, seed));
            f.push_back(Measure(*clips.back()));
        }
        for (size_t a = 0; a < f.size(); ++a)
            for (size_t b = a + 1; b < f.size(); ++b) {
                const float apart = std::max({Apart(f[a].length, f[b].length),
                                              Apart(f[a].brightness, f[b].brightness),
                                              Apart(f[a].crossings, f[b].crossings),
                                              Apart(f[a].timeCentre, f[b].timeCentre)});
                EXPECT_GT(apart, 0.2f)
                    << clips[a]->name() << " and " << clips[b]->name() << " measure alike";
            }
    }
}
