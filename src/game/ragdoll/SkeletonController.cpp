/*
 * Runs the colour flash of skeleton parts: the controller starts a coroutine on each part, which
 * tweens its renderers to a first colour, waits, then tweens to the faded one.
 */
#include "game/ragdoll/SkeletonController.h"

#include "platform/tween/Tween.h"

namespace ty {

void SkeletonPart::TweenTo(Color c) {
    for (auto& r : _Renderers)
        if (r)
            DoColor(
                r, [](MeshRenderer& m) { return m.material.color; },
                [](MeshRenderer& m, Color v) { m.material.color = v; }, c, kFade);
}

Routine SkeletonPart::Sequence(Color first) {
    TweenTo(first);
    co_await WaitSeconds{kHold};
    TweenTo(fadeColor);
}

void SkeletonPart::ActivePart(bool isBroken) {
    StartCoroutine(Sequence(isBroken ? activeColor : defoultColor));
}

void SkeletonController::ActiveSkeleton(int id) {
    // An id outside the list, such as -1, shows every part as normal.
    for (size_t i = 0; i < _SkeletonParts.size(); ++i)
        if (_SkeletonParts[i]) _SkeletonParts[i]->ActivePart(static_cast<int>(i) == id);
}

}  // namespace ty
