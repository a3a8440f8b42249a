#pragma once
// The building blocks every synthesised effect is made of: a seeded noise
// source, buffers at the synthesis rate, a resonant filter, the level and
// fade pass that ends a one-shot and the seam that closes a loop.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace ty::synth {

inline constexpr float kTau = 6.28318530718f;
inline constexpr float kRate = static_cast<float>(AudioClip::kSynthRate);

// Small deterministic noise source, so a seed always gives the same clip.
struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed * 2654435761u + 0x9E3779B9u) {
        if (s == 0) s = 1;
    }
    uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    float Uniform() { return static_cast<float>(Next() >> 8) / 16777216.0f; }  // [0, 1)
    float Signed() { return Uniform() * 2.0f - 1.0f; }
    // Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
};

inline std::vector<float> Buffer(float seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSynthRate), 0.0f);
}

inline float T(size_t i) { return static_cast<float>(i) / AudioClip::kSynthRate; }

// Scales the loudest sample to `peak`.
inline void Normalise(std::vector<float>& d, float peak) {
    float m = 0;
    for (float v : d) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : d) v *= peak / m;
}

// Peak to `peak`, with linear fades of `fadeSeconds` at both ends against clicks.
inline void Finish(std::vector<float>& d, float peak = 0.9f, float fadeSeconds = 0.002f) {
    Normalise(d, peak);
    size_t fade = std::min(d.size() / 2, static_cast<size_t>(fadeSeconds * AudioClip::kSynthRate));
    for (size_t i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fade);
        d[i] *= g;
        d[d.size() - 1 - i] *= g;
    }
}

// Closes a loop: `d` holds the loop and `overlap` samples more, and the extra
// tail is cross-faded into the head, so the last sample runs on into the first.
inline void CloseLoop(std::vector<float>& d, size_t overlap) {
    overlap = std::min(overlap, d.size() / 2);
    const size_t n = d.size() - overlap;
    for (size_t i = 0; i < overlap; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(overlap);
        d[i] = d[i] * g + d[n + i] * (1.0f - g);
    }
    d.resize(n);
}

// Rises over `attack` seconds, falls over the last `release` seconds of `length`.
inline float Envelope(float t, float length, float attack, float release) {
    float up = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    float down = release > 0 ? std::clamp((length - t) / release, 0.0f, 1.0f) : 1.0f;
    return up * down;
}

// A resonant state-variable filter; `damping` is 1/Q. Stable below about a sixth
// of the rate, which every effect stays under.
struct Svf {
    float low = 0, band = 0, high = 0;
    void Step(float x, float hz, float damping) {
        float f = 2.0f * std::sin(3.14159265f * std::min(hz, kRate / 6.0f) / kRate);
        low += f * band;
        high = x - low - damping * band;
        band += f * high;
    }
};

// A tone of a few harmonics at `phase` (radians): amplitudes of harmonics 1, 2, 3.
inline float Partials(float phase, float a1, float a2, float a3) {
    return a1 * std::sin(phase) + a2 * std::sin(2.0f * phase) + a3 * std::sin(3.0f * phase);
}

// The sum of amp(k) sin(k phase) for k = 1 .. count, by the Chebyshev recurrence:
// one sine and one cosine however many harmonics.
template <class Amp>
float SineSeries(float phase, int count, Amp amp) {
    const float c2 = 2.0f * std::cos(phase);
    float prev = 0, cur = std::sin(phase), sum = 0;
    for (int k = 1; k <= count; ++k) {
        sum += amp(k) * cur;
        const float next = c2 * cur - prev;
        prev = cur;
        cur = next;
    }
    return sum;
}

inline AudioClipRef Make(std::string name, std::vector<float> d) {
    return AudioClip::Create(std::move(name), std::move(d), 1, AudioClip::kSynthRate);
}

}  // namespace ty::synth
