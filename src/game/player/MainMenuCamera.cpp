#include "game/player/MainMenuCamera.h"

#include "platform/core/FailSoft.h"
#include "platform/tween/Tween.h"

namespace ty {

void MainMenuCamera::MoveTo(const Ref<Transform>& point) {
    TY_FAIL_NULL(this, point, "the menu camera was sent to a point that is not set");
    KillTweensOf(transform());
    DoMove(transform(), point->position(), kMoveSeconds);
}

}  // namespace ty
