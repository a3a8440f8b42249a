#include "game/player/CameraOrbit.h"

#include <algorithm>

#include "platform/core/FailSoft.h"
#include "platform/movement/InputAdapters.h"
#include "platform/tween/Tween.h"

namespace ty {

void CameraOrbit::VisitRefs(RefRemapper& r) {
    r(target);
    r(camLook);
    r(_tr);
    r(input);
}

void CameraOrbit::Start() {
    if (!_tr) _tr = Ref<Transform>(&transform());
}

void CameraOrbit::LateUpdate() {
    if (target) {
        Transform& t = _tr ? *_tr.get() : transform();
        t.setPosition(target->position());
    }
    Orbit();
}

void CameraOrbit::Orbit() {
    CameraInputAdapter* a = input ? input.get() : GetComponent<CameraInputAdapter>();
    Transform* pivot = camLook.get();
    TY_FAIL_NULL(this, a, "the orbit camera has no look input");
    TY_FAIL_NULL(this, pivot, "the orbit camera has no pivot to turn");
    Vector2 look = a->GetLookInput() * orbitSpeed;
    if (look.x == 0.0f && look.y == 0.0f) return;
    // The player's hand beats the activation glide: turn on from where it has got to.
    TweenSystem::Get(engine()).KillTweensOf(pivot);
    Vector3 e = pivot->eulerAngles();
    float pitch = std::clamp(Mathf::DeltaAngle(0.0f, e.x) + look.y, std::min(minPitch, maxPitch),
                             std::max(minPitch, maxPitch));
    pivot->setRotation(Quaternion::Euler(pitch, e.y + look.x, 0.0f));
}

void CameraOrbit::ActiveCameraOrbit(Transform* look) {
    TY_FAIL_NULL(this, camLook, "the orbit camera has no pivot to turn");
    TY_FAIL_NULL(this, look, "no camera to take the orbit's rotation from");
    DoRotate(*camLook.get(), look->rotation(), 0.5f);
}

}  // namespace ty
