#pragma once
// Small helpers every model recipe uses.
#include <cstdint>

namespace ty::voxgen {

inline constexpr float kPi = 3.14159265f;

// Stable per-cell variation, so every build writes the same bytes.
inline uint32_t Hash(int a, int b, int c) {
    uint32_t h = uint32_t(a) * 73856093u ^ uint32_t(b) * 19349663u ^ uint32_t(c) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

}  // namespace ty::voxgen
