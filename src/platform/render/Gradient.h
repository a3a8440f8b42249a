#pragma once
// Colour (with alpha) over 0..1, linear between keys.
#include <vector>

#include "platform/core/math/Color.h"

namespace ty {

struct GradientKey {
    Color color;
    float time = 0.0f;  // 0..1
};

class Gradient {
public:
    static constexpr int kMaxKeys = 8;
    Gradient() = default;
    // At most kMaxKeys keys, in any order.
    explicit Gradient(std::vector<GradientKey> keys) { SetKeys(std::move(keys)); }
    static Gradient Constant(Color c) { return Gradient({{c, 0.0f}}); }
    static Gradient TwoColor(Color from, Color to) { return Gradient({{from, 0.0f}, {to, 1.0f}}); }

    void SetKeys(std::vector<GradientKey> keys);
    const std::vector<GradientKey>& keys() const { return keys_; }
    // White without keys; the end keys' colours beyond them.
    Color Evaluate(float t) const;

private:
    std::vector<GradientKey> keys_;
};

}  // namespace ty
