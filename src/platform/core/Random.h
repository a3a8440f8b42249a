#pragma once
// Seeded random source (xoshiro128**). One per engine so that a run's seed
// reproduces every draw.
#include <cstdint>

#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"

namespace ty {

class Random {
public:
    explicit Random(uint32_t seed = 1) { InitState(seed); }
    void InitState(uint32_t seed);

    uint32_t NextUInt();
    // Uniform in [0, 1], both ends included.
    float value();
    // Uniform in [min, max].
    float Range(float min, float max);
    // Uniform in [min, max); returns min when max <= min.
    int Range(int min, int maxExclusive);
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    Vector2 insideUnitCircle();
    Quaternion rotation();

private:
    uint32_t s_[4];
};

}  // namespace ty
