#pragma once
// The debris generator: 32-bit xorshift (13, 17, 5). Seeds are drawn on the main
// thread so that a job's output depends only on its inputs.
#include <cstdint>

namespace ty {

struct XorShift32 {
    uint32_t state = 0;

    // Advanced once, so the first draw already reads a mixed state. Seed 0 stays 0.
    explicit XorShift32(uint32_t seed) : state(seed) { Advance(); }

    void Advance() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
    }
    // [0, n) for n >= 1.
    int NextInt(int n) {
        const int r = static_cast<int>((uint64_t(state) * uint64_t(uint32_t(n))) >> 32);
        Advance();
        return r;
    }
    // [a, b) for a < b; a when a == b.
    int NextInt(int a, int b) {
        const int64_t span = int64_t(b) - int64_t(a);
        const int r = static_cast<int>(a + ((int64_t(state) * span) >> 32));
        Advance();
        return r;
    }

    // A uniform value in [0, 1] turned into a seed.
    static uint32_t SeedFromValue(float uniform01) {
        const double v = double(uniform01) * 123456792.0;
        if (!(v > 0)) return 0;
        return v >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
    }
};

}  // namespace ty
