#pragma once
// Where portals go and where things come out of them, as plain geometry.
#include "platform/core/Math.h"

namespace ty {

struct PortalPose {
    Vector3 position;
    Quaternion rotation;
};

// How far a portal stands off the surface it was shot onto, and how far a shot that
// hits nothing puts one ahead of the camera.
inline constexpr float kPortalStandOff = 0.1f;
inline constexpr float kPortalMissDistance = 10.0f;

// The surface point and the direction the portal faces for a shot from `origin` along
// `dir` that hit `point` with `normal`; without a hit, the point 10 m along the ray,
// facing back to the shooter horizontally.
PortalPose PortalAim(Vector3 origin, Vector3 dir, bool hit, Vector3 point, Vector3 normal);

// The portal's pose for an aim: its forward axis along the facing, world up as the up
// reference (world forward when the facing is vertical), stood off the surface.
PortalPose PortalPlacement(const PortalPose& aim);

// A pose in front of `from` carried to `to`, mirrored as if the two were the sides of one
// doorway, then pushed a metre out of `to`.
PortalPose ThroughPortal(const PortalPose& from, const PortalPose& to, const PortalPose& object);

}  // namespace ty
