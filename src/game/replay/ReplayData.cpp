#include "game/replay/ReplayData.h"

#include <algorithm>
#include <cmath>

namespace ty::replay {
namespace {

int32_t Step(float v) {
    const double q = std::round(static_cast<double>(v) / kPositionStep);
    return static_cast<int32_t>(std::clamp(q, -2147483647.0, 2147483647.0));
}

int16_t Unit(float v) {
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * kRotationScale));
}

}  // namespace

Pose Quantise(Vector3 position, Quaternion rotation) {
    Pose p;
    p.position[0] = Step(position.x);
    p.position[1] = Step(position.y);
    p.position[2] = Step(position.z);
    // q and -q are one rotation; keep w >= 0 so a still body never flips sign.
    const float s = rotation.w < 0.0f ? -1.0f : 1.0f;
    p.rotation[0] = Unit(s * rotation.x);
    p.rotation[1] = Unit(s * rotation.y);
    p.rotation[2] = Unit(s * rotation.z);
    p.rotation[3] = Unit(s * rotation.w);
    return p;
}

Vector3 PositionOf(const Pose& p) {
    return {p.position[0] * kPositionStep, p.position[1] * kPositionStep,
            p.position[2] * kPositionStep};
}

Quaternion RotationOf(const Pose& p) {
    Quaternion q(p.rotation[0] / kRotationScale, p.rotation[1] / kRotationScale,
                 p.rotation[2] / kRotationScale, p.rotation[3] / kRotationScale);
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n < 1e-6f) return Quaternion::identity();
    return Quaternion(q.x / n, q.y / n, q.z / n, q.w / n);
}

}  // namespace ty::replay
