#pragma once
// The on-screen car controls shown while driving: steering on the left thumb,
// gas, brake / reverse, handbrake and nitro on the right. Each is held, not
// clicked; the touch hub records them for the driven car.
namespace ty {
class Engine;
class GameObject;
class InputSystemUI;
}  // namespace ty

namespace ty::content {

// Fills `panel` and hands its buttons to `input`.
void BuildCarPanel(Engine& e, GameObject* panel, InputSystemUI& input);

}  // namespace ty::content
