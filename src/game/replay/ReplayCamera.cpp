#include "game/replay/ReplayCamera.h"

#include <algorithm>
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
    v.velocity = Vector3::LerpUnclamped(v.velocity, ground, k);
    if (v.velocity.magnitude() > kSteerSpeed) {
        const Vector3 want = v.velocity.normalized();
        const Vector3 blended =
            v.heading.sqrMagnitude() > 0.0f ? Vector3::Lerp(v.heading, want, k).normalized() : want;
        v.heading = blended.sqrMagnitude() > 0.0f ? blended : want;
    }
    // Before any travel, look the way the camera faces; not kept, so the first real
    // travel takes over at once even when it runs towards the camera.
    const Vector3 heading = v.heading.sqrMagnitude() > 0.0f ? v.heading : ViewForward(v.yaw, 0.0f);
    v.peak = std::max(target.y, v.peak - kPeakDropSpeed * dt);
    Vector3 desired = target - heading * kFollowBack;
    desired.y = v.peak + kFollowUp;
    v.position = Vector3::LerpUnclamped(v.position, desired, k);
    LookAt(v, v.position, target);
    return v;
}

CameraView StepCamera(CameraMode mode, CameraView v, std::optional<Vector3> target,
                      Vector3 targetVelocity, const CameraInput& in, float dt) {
    switch (mode) {
        case CameraMode::Free:
            return StepFree(v, in, dt);
        case CameraMode::Orbit:
            return target ? StepOrbit(v, *target, in) : v;
        case CameraMode::Follow:
            return target ? StepFollow(v, *target, targetVelocity, dt) : v;
    }
    return v;
}

CameraView ViewBehind(Vector3 target) {
    CameraView v;
    v.position = target + Vector3{0, kFollowUp, -kFollowBack};
    v.peak = target.y;
    return StepFollow(v, target, {}, 0.0f);
}

CameraView Switched(CameraView v, CameraMode mode, std::optional<Vector3> target) {
    if (mode == CameraMode::Orbit && target)
        v.distance = Mathf::Clamp(Vector3::Distance(v.position, *target), kMinOrbitDistance,
                                  kMaxOrbitDistance);
    // Follow takes its height afresh from the target, not from a drop long past.
    if (mode == CameraMode::Follow && target) v.peak = target->y;
    return v;
}

CameraPose PoseOf(const CameraView& v) { return {v.position, ViewRotation(v.yaw, v.pitch)}; }

CameraPose ShownPose(CameraMode mode, const CameraView& v, std::optional<Vector3> target,
                     const SceneryProbe& probe) {
    CameraPose pose = PoseOf(v);
    if (mode == CameraMode::Free || !target || !probe) return pose;
    const Vector3 out = pose.position - *target;
    const float length = out.magnitude();
    if (length < kMinClearance + kSceneryGap) return pose;
    if (const std::optional<float> hit = probe(*target, out / length, length))
        pose.position = *target + out * (std::max(kMinClearance, *hit - kSceneryGap) / length);
    return pose;
}

}  // namespace ty::replay
