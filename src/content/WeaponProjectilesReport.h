#pragma once
// What the fired projectiles are doing, for the "weapon" report: plungers in
// flight or stuck, balloons tied or drifting, and the enemies plungers threw.
#include <nlohmann/json.hpp>

namespace ty {
class Engine;
}

namespace ty::content {

void AddProjectilesReport(Engine& engine, nlohmann::ordered_json& weapon);

}  // namespace ty::content
