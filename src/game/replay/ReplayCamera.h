#pragma once
// The replay viewer's cameras as plain functions of the view, the target and the
// inputs, so anything that renders a recording (the window, a video) moves the
// same way. Angles are degrees: yaw about +Y from +Z, pitch positive looking down.
#include <functional>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/core/Math.h"

namespace ty::replay {

enum class CameraMode { Follow, Orbit, Free };
inline constexpr int kCameraModes = 3;

std::string_view CameraModeName(CameraMode m);
std::optional<CameraMode> CameraModeFromName(std::string_view name);
CameraMode NextCameraMode(CameraMode m);

struct CameraView {
    Vector3 position;
    float yaw = 0.0f;
    float pitch = 15.0f;
    // Orbit: metres from the target.
    float distance = 6.0f;
    // Follow: the smoothed direction of travel on the ground (unit, or zero before any),
    // the smoothed ground velocity that steers it, and the target height the camera keeps
    // above, sinking slowly after a drop.
    Vector3 heading;
    Vector3 velocity;
    float peak = -std::numeric_limits<float>::infinity();
};

struct CameraInput {
    // Free: x right, y up, z forward, each -1..1.
    Vector3 move;
    // Degrees to turn this frame (mouse): x yaw, y pitch.
    Vector2 look;
    // Orbit: wheel notches, positive closer.
    float zoom = 0.0f;
    bool fast = false;
};

inline constexpr float kFreeSpeed = 6.0f;
inline constexpr float kFreeFastFactor = 4.0f;
inline constexpr float kMinPitch = -85.0f;
inline constexpr float kMaxPitch = 85.0f;
inline constexpr float kMinOrbitDistance = 1.5f;
inline constexpr float kMaxOrbitDistance = 40.0f;
inline constexpr float kFollowBack = 5.0f;
inline constexpr float kFollowUp = 2.5f;
// Seconds for the follow camera to close most of its lag.
inline constexpr float kFollowSmoothing = 0.35f;
// Ground speed (m/s) below which the follow camera does not turn: a body rocking in
// place says nothing about where it goes.
inline constexpr float kSteerSpeed = 1.0f;
// m/s the follow camera sinks after the target drops.
inline constexpr float kPeakDropSpeed = 2.0f;
// Closest the camera is pulled to the target by scenery in between, and its gap to it.
inline constexpr float kMinClearance = 0.4f;
inline constexpr float kSceneryGap = 0.3f;

// The rotation that looks along yaw and pitch.
Quaternion ViewRotation(float yaw, float pitch);
Vector3 ViewForward(float yaw, float pitch);

// Flies along its own facing; look turns it, pitch kept off the poles.
CameraView StepFree(CameraView v, const CameraInput& in, float dt);
// Circles the target at its distance; look turns it, zoom changes the distance.
CameraView StepOrbit(CameraView v, Vector3 target, const CameraInput& in);
// Eases to a point behind the target's ground travel and above it, looking at it.
// A target standing still keeps the last heading; going downhill it stays up where the
// target was a moment ago and looks down, rather than sinking into the slope behind.
CameraView StepFollow(CameraView v, Vector3 target, Vector3 targetVelocity, float dt);
// One frame of `mode`. Orbit and follow stay put without a target.
CameraView StepCamera(CameraMode mode, CameraView v, std::optional<Vector3> target,
                      Vector3 targetVelocity, const CameraInput& in, float dt);

// The follow camera already in its place behind and above `target`.
CameraView ViewBehind(Vector3 target);
// `v` ready for `mode`, from where it stands, so the view does not jump.
CameraView Switched(CameraView v, CameraMode mode, std::optional<Vector3> target);

// Where `v` looks from and how it is turned, for any mode.
struct CameraPose {
    Vector3 position;
    Quaternion rotation;
};
CameraPose PoseOf(const CameraView& v);

// Distance along the ray from `from` (unit `dir`) to the first scenery that hides what
// lies beyond, within `length`; nullopt when the way is clear.
using SceneryProbe = std::function<std::optional<float>(Vector3 from, Vector3 dir, float length)>;
// The pose shown for `v`: orbit and follow are pulled in front of scenery between the
// target and the camera; the free camera goes where it is flown.
CameraPose ShownPose(CameraMode mode, const CameraView& v, std::optional<Vector3> target,
                     const SceneryProbe& probe);

}  // namespace ty::replay
