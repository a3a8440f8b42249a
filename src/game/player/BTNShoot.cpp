/*
 * Hands presses, with their pointer event, and releases on to the look area, or ignores them
 * without one.
 */
#include "game/player/BTNShoot.h"

#include "platform/ui/Controls.h"

namespace ty {

void BTNShoot::OnPointerDown(const PointerEventData& e) {
    if (_LookArea) _LookArea->DownShoot(e);
}

void BTNShoot::OnPointerUp(const PointerEventData&) {
    if (_LookArea) _LookArea->UpShoot();
}

}  // namespace ty
