#pragma once
#include "platform/core/math/Vector.h"

namespace ty {

// A half-line; `direction` is unit length when built by the camera.
struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace ty
