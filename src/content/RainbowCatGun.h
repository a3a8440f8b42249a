#pragma once
// The rainbow cat gun: held fire streams little grey cats with rainbow trails
// along a rippling rainbow beam; an enemy a cat touches is thrown and keeps
// the cat's sparkles for a while. Automatic: one cat every fire interval while
// the fire control is held.
#include "game/weapons/WeaponController.h"

namespace ty {
class Engine;
class GameObject;
}  // namespace ty

namespace ty::content {

// Its name on screen and in the pick-up's ad and analytics texts.
inline constexpr const char* kRainbowCatName = "RAINBOW CAT";

// Built once per engine.
GameObject* RainbowCatGunTemplate(Engine& engine);
// How the character holds it on its grip node.
WeaponController::WeaponTr RainbowCatGunPose();

}  // namespace ty::content
