/*
 * Eases the camera toward the target plus an offset that leads its movement along x, while the
 * per-frame update raises a slowed time scale back to 1.
 */
#include "game/player/CameraFollow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/tween/Tween.h"

namespace ty {

void CameraFollow::FixedUpdate() {
    if (!target) return;
    Vector3 tp = target->position();
    float dx = tp.x - m_LastTargetPosition.x;
    // Movement beyond the threshold sets the full offset at once, and less lets it shrink to zero.
    // With the defaults, a dx of -0.2 gives -3 on x.
    if (std::fabs(dx) > lookAheadMoveThreshold) {
        m_LookAheadPos = Vector3{lookAheadFactor, 0, 0} * (dx >= 0 ? 1.0f : -1.0f);
    } else {
        m_LookAheadPos = Vector3::MoveTowards(m_LookAheadPos, Vector3{},
                                              lookAheadReturnSpeed * time().deltaTime);
    }
    Vector3 aim = tp + m_LookAheadPos + Vector3{0, 0, 1} * m_OffsetZ;
    transform().setPosition(Vector3::SmoothDamp(transform().position(), aim, m_CurrentVelocity,
                                                damping, std::numeric_limits<float>::infinity(),
                                                time().deltaTime));
    m_LastTargetPosition = tp;
}

void CameraFollow::Update() {
    if (!DoSlow) return;
    Time& t = time();
    // Unscaled time keeps the recovery from being slowed by its own effect. With the defaults it
    // gains 0.5 per real second, so 0.05 to 1 takes 1.9 s.
    t.timeScale =
        std::clamp(t.timeScale + (1.0f / slowdownLenth) * t.unscaledDeltaTime, 0.0f, 1.0f);
    if (t.timeScale >= 1.0f) DoSlow = false;
}

void CameraFollow::DoSlowMotion() {
    if (DoSlow) return;
    Time& t = time();
    t.timeScale = slowDownFactor;
    t.fixedDeltaTime = t.timeScale * 0.02f;
    DoSlow = true;
}

void CameraFollow::SetCameraRotation() {
    if (!_rotateCameraPivot || !posCameraStarted) return;
    DoLocalRotate(*_rotateCameraPivot.get(), posCameraStarted->localRotation(), 0.5f);
}

}  // namespace ty
