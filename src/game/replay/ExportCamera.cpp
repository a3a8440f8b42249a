#include "game/replay/ExportCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ty::replay {

std::optional<ExportCameraMode> ExportCameraModeNamed(const std::string& name) {
    if (name == "follow") return ExportCameraMode::Follow;
    if (name == "orbit") return ExportCameraMode::Orbit;
    return std::nullopt;
}

namespace {

// Fraction of the way to close in `seconds` for a lag of `halfLife` seconds.
float Approach(float seconds, float halfLife) { return 1.0f - std::exp2(-seconds / halfLife); }

}  // namespace

CameraPlacement ExportCameraRig::Place(Vector3 pelvis, float seconds) {
    if (mode_ == ExportCameraMode::Orbit) {
        angle_ += seconds * kOrbitTurnsPerSecond * 2.0f * std::numbers::pi_v<float>;
        position_ = pelvis + Vector3{std::sin(angle_) * kOrbitRadius, kOrbitHeight,
                                     -std::cos(angle_) * kOrbitRadius};
        look_ = pelvis;
    } else {
        if (started_ && seconds > 0.0f) {
            Vector3 velocity = (pelvis - lastPelvis_) / seconds;
            velocity.y = 0.0f;
            velocity_ = Vector3::Lerp(velocity_, velocity, Approach(seconds, 0.3f));
            // Rocking in place averages out; only real travel steers the camera round.
            if (velocity_.magnitude() > kSteerSpeed)
                travel_ = Vector3::Lerp(travel_, velocity_.normalized(), Approach(seconds, 0.4f))
                              .normalized();
        }
        // Going downhill the ground behind rises: stay up where the pelvis was a moment ago
        // and look down at it, rather than sinking into the slope.
        peak_ = started_ ? std::max(pelvis.y, peak_ - kPeakDropSpeed * seconds) : pelvis.y;
        Vector3 want = pelvis - travel_ * kFollowDistance;
        want.y = peak_ + kFollowHeight;
        position_ = started_ ? Vector3::Lerp(position_, want, Approach(seconds, 0.25f)) : want;
        look_ = started_ ? Vector3::Lerp(look_, pelvis, Approach(seconds, 0.1f)) : pelvis;
    }
    started_ = true;
    lastPelvis_ = pelvis;
    Vector3 forward = look_ - position_;
    if (forward.magnitude() < 1e-4f) forward = Vector3::forward();
    return {position_, Quaternion::LookRotation(forward.normalized())};
}

}  // namespace ty::replay
