/*
 * Copies the target's position in every late update without smoothing; the pivot's turn is a
 * separate half-second tween that changes only rotation.
 */
#include "game/player/CameraOrbit.h"

#include "platform/tween/Tween.h"

namespace ty {

void CameraOrbit::Start() {
    if (!_tr) _tr = Ref<Transform>(&transform());
}

void CameraOrbit::LateUpdate() {
    if (!target) return;
    Transform& t = _tr ? *_tr.get() : transform();
    t.setPosition(target->position());
}

void CameraOrbit::ActiveCameraOrbit(Transform* look) {
    if (!camLook || !look) return;
    DoRotate(*camLook.get(), look->rotation(), 0.5f);
}

}  // namespace ty
