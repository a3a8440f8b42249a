#include "platform/core/Random.h"

#include <cmath>

namespace ty {
namespace {
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint32_t SplitMix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}
}  // namespace

// SplitMix spreads the seed over the whole state, so seed 0 works too; an all-zero state would
// produce zeros forever.
void Random::InitState(uint32_t seed) {
    uint64_t s = seed;
    for (auto& v : s_) v = SplitMix(s);
}

uint32_t Random::NextUInt() {
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

// Keeps the top 24 bits, which a float holds exactly; both 0 and 1 can be returned.
float Random::value() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int maxExclusive) {
    // An empty range returns min without using up a draw.
    if (maxExclusive <= min) return min;
    // Widened first so the subtraction cannot overflow. For Range(0, 10), a draw of 0x80000000
    // gives 5.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Lemire's multiply-shift keeps the draw unbiased enough for gameplay.
    return min + static_cast<int>((static_cast<uint64_t>(NextUInt()) * span) >> 32);
}

Vector3 Random::insideUnitSphere() {
    // Points outside the sphere are redrawn to keep the spread uniform, so the number of draws
    // varies.
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        float m = p.magnitude();
        // Rejects points too close to the centre to normalise reliably.
        if (m > 1e-4f) return p / m;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Quaternion Random::rotation() {
    // Uniform over SO(3) (Shoemake).
    float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}
        .normalized();
}

}  // namespace ty
