#include "game/weapons/BoxingGlove.h"

#include "platform/anim/AnimationPlayer.h"

namespace ty {

void BoxingGlove::VisitRefs(RefRemapper& r) { r(animator); }

void BoxingGlove::PlayAnimation() {
    if (isPlaing) return;
    isPlaing = true;
    if (animator) animator->CrossFade(action, kFade);
}

void BoxingGlove::PlayIdle() {
    if (animator) animator->Play(idle);
    isPlaing = false;
}

}  // namespace ty
