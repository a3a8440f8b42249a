#pragma once
// The spin wheel's panel and its prizes: every editor prop whose shop slot
// waits for an advertisement is a prize. The panel is a canvas of its own
// that survives scene changes with its controller. Named for scripts:
// "BtnSpin", "BtnSpinWheelClose", "BtnWinCollect", "BtnLimitClose".
#include <vector>

#include "platform/core/math/Vector.h"
#include "platform/ui/SpinWheel.h"

namespace ty {
class Button;
class Engine;
class GameObject;
}  // namespace ty

namespace ty::content {

std::vector<WheelPiece> WheelPrizes();

// The wheel, unless one is already up.
void BuildSpinWheel(Engine& e);
// Puts the free-spin badge on the button that opens the wheel.
void AddSpinBadge(Engine& e, Button* opener, Vector2 size = {130, 56});
// The slots under `shop` that a prize can free, under a SlotsRewardController on `shop`.
void AddSlotRewards(GameObject* shop);

}  // namespace ty::content
