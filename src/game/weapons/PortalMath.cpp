#include "game/weapons/PortalMath.h"

#include <cmath>

namespace ty {

PortalPose PortalAim(Vector3 origin, Vector3 dir, bool hit, Vector3 point, Vector3 normal) {
    if (hit) return {point, Quaternion::LookRotation(normal)};
    const Vector3 p = origin + dir * kPortalMissDistance;
    Vector3 back{origin.x - p.x, 0.0f, origin.z - p.z};
    // Straight up or down there is no horizontal way back: face the world's back instead.
    if (back.magnitude() < 1e-5f) back = Vector3::back();
    return {p, Quaternion::LookRotation(back.normalized())};
}

PortalPose PortalPlacement(const PortalPose& aim) {
    const Vector3 n = aim.rotation * Vector3::forward();
    // On floors and ceilings world up is along the facing; any fixed reference will do.
    const Vector3 up =
        std::fabs(Vector3::Dot(n, Vector3::up())) > 0.999f ? Vector3::forward() : Vector3::up();
    const Quaternion r = Quaternion::LookRotation(n, up);
    return {aim.position + (r * Vector3::forward()) * kPortalStandOff, r};
}

PortalPose ThroughPortal(const PortalPose& from, const PortalPose& to, const PortalPose& object) {
    const Quaternion invFrom = Quaternion::Inverse(from.rotation);
    const Vector3 p = invFrom * (object.position - from.position);
    const Vector3 mirrored{-p.x, p.y, -p.z};
    const Vector3 out = to.rotation * Vector3::forward();
    const Quaternion halfTurn = Quaternion::Euler(0, 180, 0);
    return {to.position + to.rotation * mirrored + out,
            to.rotation * Quaternion::Inverse(from.rotation * halfTurn) * object.rotation};
}

}  // namespace ty
