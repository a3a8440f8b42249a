// The cry skips the formant terms that expf would underflow on. Here it is checked
// against the cry computed in full, every term with expf, as it was first written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"

using namespace ty;

namespace {

constexpr float kTau = 6.28318530718f;
constexpr int kRate = AudioClip::kSynthRate;

struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed * 2654435761u + 0x9E3779B9u) {
        if (s == 0) s = 1;
    }
    float Uniform() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

std::vector<float> FullCry(uint32_t seed) {
    Noise n(seed + 37);
    float f0 = 380.0f * (0.85f + 0.3f * n.Uniform());
    float length = 0.4f + 0.15f * n.Uniform();
    std::vector<float> d(static_cast<size_t>(length * kRate), 0.0f);
    const float f1 = 800.0f, f2 = 1200.0f;
    float phase = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float u = t / length;
        float contour = u < 0.25f ? 1.0f + 0.6f * (u / 0.25f) : 1.6f - 0.9f * ((u - 0.25f) / 0.75f);
        float f = f0 * contour * (1.0f + 0.03f * std::sin(kTau * 6.0f * t));
        phase += kTau * f / kRate;
        float s = 0;
        for (int k = 1; k <= 14; ++k) {
            float fk = f * static_cast<float>(k);
            if (fk > 8000.0f) break;
            float a = std::exp(-std::pow((fk - f1) / 220.0f, 2.0f)) +
                      0.7f * std::exp(-std::pow((fk - f2) / 260.0f, 2.0f)) + 0.08f;
            s += a * std::sin(phase * static_cast<float>(k)) / static_cast<float>(k);
        }
        float env = std::min(1.0f, t / 0.02f) * std::min(1.0f, (length - t) / 0.12f);
        d[i] = s * env;
    }
    // Peak 0.8, 2 ms fades, clamped as every clip is.
    float m = 0;
    for (float v : d) m = std::max(m, std::fabs(v));
    for (float& v : d) v *= 0.8f / m;
    size_t fade = std::min(d.size() / 2, static_cast<size_t>(0.002f * kRate));
    for (size_t i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fade);
        d[i] *= g;
        d[d.size() - 1 - i] *= g;
    }
    for (float& v : d) v = std::clamp(v, -1.0f, 1.0f);
    return d;
}

}  // namespace

// Bit for bit: what is no longer computed was below anything a float can add to the sum.
TEST(SynthCry, IsTheFullComputationBitForBit) {
    for (uint32_t seed : {0u, 1u, 2u, 7u, 1234u}) {
        std::vector<float> want = FullCry(seed);
        AudioClipRef got = AudioClip::SynthCry(seed);
        ASSERT_EQ(got->data().size(), want.size()) << "seed " << seed;
        float worst = 0;
        for (size_t i = 0; i < want.size(); ++i)
            worst = std::max(worst, std::fabs(got->data()[i] - want[i]));
        EXPECT_EQ(worst, 0.0f) << "seed " << seed << ": " << worst * 32767.0f
                               << " of a 16-bit step";
    }
}
