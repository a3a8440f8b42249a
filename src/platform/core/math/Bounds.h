/*
 * Keeps a box as centre and size, and derives its corners from them on demand.
 */
#pragma once
#include "platform/core/math/Vector.h"

namespace ty {

// Axis-aligned box by centre and full size.
struct Bounds {
    Vector3 center;
    Vector3 size;
    constexpr Bounds() = default;
    constexpr Bounds(Vector3 c, Vector3 s) : center(c), size(s) {}
    constexpr Vector3 extents() const { return size * 0.5f; }
    constexpr Vector3 min() const { return center - extents(); }
    constexpr Vector3 max() const { return center + extents(); }
    void SetMinMax(Vector3 mn, Vector3 mx) {
        center = (mn + mx) * 0.5f;
        size = mx - mn;
    }
    // Grows the box just enough to take in p: x from 0 to 2 with p.x = 5 gives centre 2.5, size 5.
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    bool Contains(Vector3 p) const {
        Vector3 a = min(), b = max();
        // Points on the faces count as inside.
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
};

}  // namespace ty
