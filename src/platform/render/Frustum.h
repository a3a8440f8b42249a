#pragma once
// The six planes of a GL clip matrix, for culling spheres against a view.
#include <cmath>

#include "platform/core/math/Matrix4x4.h"

namespace ty::render_detail {

struct Frustum {
    struct Plane {
        float a, b, c, d;
    };
    Plane p[6];

    // Each plane is row 3 ± row i of the matrix, normalised.
    explicit Frustum(const Matrix4x4& m) {
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < 2; ++s) {
                float sign = s == 0 ? 1.0f : -1.0f;
                Plane& pl = p[i * 2 + s];
                pl.a = m.at(3, 0) + sign * m.at(i, 0);
                pl.b = m.at(3, 1) + sign * m.at(i, 1);
                pl.c = m.at(3, 2) + sign * m.at(i, 2);
                pl.d = m.at(3, 3) + sign * m.at(i, 3);
                float len = std::sqrt(pl.a * pl.a + pl.b * pl.b + pl.c * pl.c);
                if (len > 0) pl.a /= len, pl.b /= len, pl.c /= len, pl.d /= len;
            }
    }
    // The sphere at `c` of radius `r` is at least partly inside.
    bool Sees(Vector3 c, float r) const {
        for (const Plane& pl : p)
            if (pl.a * c.x + pl.b * c.y + pl.c * c.z + pl.d < -r) return false;
        return true;
    }
};

}  // namespace ty::render_detail
