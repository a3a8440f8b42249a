#pragma once
// What the rainbow cat gun did, for the "weapon" report: cats fired by the held
// gun, cats in flight, enemies the cats threw, and whether the beam is on.
#include <nlohmann/json.hpp>

namespace ty {
class Engine;
class Weapon;
}  // namespace ty

namespace ty::content {

// Adds "cats" when the held weapon is the cat gun or cats are still about.
void AddRainbowCatReport(Engine& engine, const Weapon* held, nlohmann::ordered_json& weapon);

}  // namespace ty::content
