#pragma once
// Where the camera of an exported clip stands on each video frame: `follow` rides
// behind and above the pelvis along the way it travels, `orbit` circles it at a
// fixed distance. Pure maths on the pelvis track, so one rig gives the same shot
// every time the same recording is exported.
#include <optional>
#include <string>

#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"

namespace ty::replay {

enum class ExportCameraMode { Follow, Orbit };

// "follow" or "orbit"; nullopt for anything else.
std::optional<ExportCameraMode> ExportCameraModeNamed(const std::string& name);

struct CameraPlacement {
    Vector3 position;
    Quaternion rotation;
};

class ExportCameraRig {
public:
    explicit ExportCameraRig(ExportCameraMode mode) : mode_(mode) {}
    // `seconds` of recorded time since the last call (0 on the first).
    CameraPlacement Place(Vector3 pelvis, float seconds);

    static constexpr float kFollowDistance = 5.5f;
    static constexpr float kFollowHeight = 2.5f;
    static constexpr float kOrbitRadius = 6.5f;
    static constexpr float kOrbitHeight = 2.5f;
    static constexpr float kOrbitTurnsPerSecond = 0.08f;
    static constexpr float kPeakDropSpeed = 2.0f;  // m/s the camera sinks after a drop
    static constexpr float kSteerSpeed = 1.0f;     // m/s of travel before the camera turns

private:
    ExportCameraMode mode_;
    bool started_ = false;
    Vector3 lastPelvis_;
    Vector3 velocity_;                     // smoothed horizontal velocity
    Vector3 travel_ = Vector3::forward();  // smoothed horizontal heading
    Vector3 position_;
    Vector3 look_;
    float angle_ = 0.0f;
    float peak_ = 0.0f;  // pelvis height the camera keeps above, sinking slowly
};

}  // namespace ty::replay
