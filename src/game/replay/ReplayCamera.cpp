#include "game/replay/ReplayCamera.h"

#include <cmath>

namespace ty::replay {
namespace {

constexpr std::string_view kNames[kCameraModes] = {"follow", "orbit", "free"};

// Yaw and pitch that look from `from` at `to`; `v`'s own when they coincide.
void LookAt(CameraView& v, Vector3 from, Vector3 to) {
    const Vector3 d = to - from;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 1e-5f && std::abs(d.y) < 1e-5f) return;
    v.yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
    v.pitch = std::atan2(-d.y, flat) * Mathf::Rad2Deg;
}

void Turn(CameraView& v, Vector2 look) {
    v.yaw = std::fmod(v.yaw + look.x, 360.0f);
    v.pitch = Mathf::Clamp(v.pitch + look.y, kMinPitch, kMaxPitch);
}

}  // namespace

std::string_view CameraModeName(CameraMode m) { return kNames[static_cast<int>(m)]; }

std::optional<CameraMode> CameraModeFromName(std::string_view name) {
    for (int i = 0; i < kCameraModes; ++i)
        if (kNames[i] == name) return static_cast<CameraMode>(i);
    return std::nullopt;
}

CameraMode NextCameraMode(CameraMode m) {
    return static_cast<CameraMode>((static_cast<int>(m) + 1) % kCameraModes);
}

Quaternion ViewRotation(float yaw, float pitch) { return Quaternion::Euler(pitch, yaw, 0.0f); }

Vector3 ViewForward(float yaw, float pitch) {
    return ViewRotation(yaw, pitch) * Vector3::forward();
}

CameraView StepFree(CameraView v, const CameraInput& in, float dt) {
    Turn(v, in.look);
    const Quaternion r = ViewRotation(v.yaw, v.pitch);
    const float speed = kFreeSpeed * (in.fast ? kFreeFastFactor : 1.0f);
    // Up and down stay vertical, so Q and E read the same whatever the pitch.
    const Vector3 along = r * Vector3::forward() * in.move.z + r * Vector3::right() * in.move.x +
                          Vector3::up() * in.move.y;
    v.position += Vector3::ClampMagnitude(along, 1.0f) * (speed * dt);
    return v;
}

CameraView StepOrbit(CameraView v, Vector3 target, const CameraInput& in) {
    Turn(v, in.look);
    v.distance =
        Mathf::Clamp(v.distance * std::pow(0.9f, in.zoom), kMinOrbitDistance, kMaxOrbitDistance);
    v.position = target - ViewForward(v.yaw, v.pitch) * v.distance;
    return v;
}

CameraView StepFollow(CameraView v, Vector3 target, Vector3 targetVelocity, float dt) {
    const Vector3 ground{targetVelocity.x, 0.0f, targetVelocity.z};
    const float k = dt > 0.0f ? 1.0f - std::exp(-dt / kFollowSmoothing) : 0.0f;
    // Below a walking pace the direction of travel is noise: keep the heading.
    if (ground.magnitude() > 0.3f) {
        const Vector3 want = ground.normalized();
        const Vector3 blended =
            v.heading.sqrMagnitude() > 0.0f ? Vector3::Lerp(v.heading, want, k).normalized() : want;
        v.heading = blended.sqrMagnitude() > 0.0f ? blended : want;
    }
    if (v.heading.sqrMagnitude() == 0.0f) v.heading = ViewForward(v.yaw, 0.0f);
    const Vector3 desired = target - v.heading * kFollowBack + Vector3::up() * kFollowUp;
    v.position = Vector3::LerpUnclamped(v.position, desired, k);
    LookAt(v, v.position, target);
    return v;
}

CameraPose PoseOf(const CameraView& v) { return {v.position, ViewRotation(v.yaw, v.pitch)}; }

}  // namespace ty::replay
