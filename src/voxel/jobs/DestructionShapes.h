#pragma once
// The inside tests of the destruction shapes, for a cell centre p in voxel
// space. Boundaries count as inside; NaN never does.
#include <cmath>

#include "platform/core/math/Vector.h"

namespace ty::destruction {

inline bool SphereContains(Vector3 p, Vector3 target, float radiusSqr) {
    return (p - target).sqrMagnitude() <= radiusSqr;
}

inline bool CubeContains(Vector3 p, Vector3 target, float halfExtent) {
    return std::fabs(p.x - target.x) <= halfExtent && std::fabs(p.y - target.y) <= halfExtent &&
           std::fabs(p.z - target.z) <= halfExtent;
}

// Distance from p to the segment start..end against the radius. A segment of
// zero length measures from its end (which is its start).
inline bool IsPointWithinRadius(Vector3 point, Vector3 start, Vector3 end, float radiusSqr) {
    const Vector3 ab = end - start;
    float t = Vector3::Dot(point - start, ab) / Vector3::Dot(ab, ab);
    if (std::isnan(t) || t > 1.0f) t = 1.0f;
    if (t < 0.0f) t = 0.0f;
    const Vector3 closest = start + ab * t;
    return (point - closest).sqrMagnitude() <= radiusSqr;
}

}  // namespace ty::destruction
