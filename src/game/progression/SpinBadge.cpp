#include "game/progression/SpinBadge.h"

#include "game/progression/SpinWheelController.h"

namespace ty {

void SpinBadge::Update() {
    SpinWheelController* wheel = SpinWheelController::instance.get();
    const bool show = wheel && wheel->freeSpinReady();
    if (GameObject* b = badge.get(); b && b->activeSelf() != show) b->SetActive(show);
}

}  // namespace ty
