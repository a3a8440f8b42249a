#pragma once
// The replay viewer's cameras as plain functions of the view, the target and the
// inputs, so anything that renders a recording (the window, a video) moves the
// same way. Angles are degrees: yaw about +Y from +Z, pitch positive looking down.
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
    // Follow: the smoothed direction of travel on the ground (unit, or zero before any).
    Vector3 heading;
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

// The rotation that looks along yaw and pitch.
Quaternion ViewRotation(float yaw, float pitch);
Vector3 ViewForward(float yaw, float pitch);

// Flies along its own facing; look turns it, pitch kept off the poles.
CameraView StepFree(CameraView v, const CameraInput& in, float dt);
// Circles the target at its distance; look turns it, zoom changes the distance.
CameraView StepOrbit(CameraView v, Vector3 target, const CameraInput& in);
// Eases to a point behind the target's ground travel and above it, looking at it.
// A target standing still keeps the last heading.
CameraView StepFollow(CameraView v, Vector3 target, Vector3 targetVelocity, float dt);

// Where `v` looks from and how it is turned, for any mode.
struct CameraPose {
    Vector3 position;
    Quaternion rotation;
};
CameraPose PoseOf(const CameraView& v);

}  // namespace ty::replay
