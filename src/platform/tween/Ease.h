#pragma once
// Easing curves: map linear progress t in [0, 1] to eased progress. Every
// curve is 0 at t = 0 and 1 at t = 1; OutBack overshoots past 1 in between.

namespace ty {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack, InOutSine };

// t is clamped to [0, 1] first.
float EaseValue(Ease ease, float t);

}  // namespace ty
