#pragma once
// The map scene's shop (skins, weapons, cars) and offer pop-up, built from
// the game's lists: one slot per skin, per weapon template and per car
// template, in their index order. The offers open from the shop's OFFERS
// button.
#include <string>
#include <vector>

namespace ty {
class Engine;
class GameObject;
}  // namespace ty

namespace ty::content {

// "Weapon.GuitarGun" -> "GuitarGun": the slot name (and unlock key part) of a template.
std::string ShopName(const std::string& templateName);
// "GuitarGun" -> "GUITAR GUN".
std::string ShopLabel(const std::string& name);

// Both panels on `canvas`, hidden; the shop's tab pages start on skins.
void BuildShopPanels(Engine& e, GameObject* canvas);

}  // namespace ty::content
