#include "game/player/MainMenuCamera.h"

#include "platform/tween/Tween.h"

namespace ty {

void MainMenuCamera::MoveTo(const Ref<Transform>& point) {
    if (!point) return;
    KillTweensOf(transform());
    DoMove(transform(), point->position(), kMoveSeconds);
}

}  // namespace ty
