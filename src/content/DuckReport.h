#pragma once
// What the duck launchers did, for the "weapon" report: ducks in flight, bombs
// ticking, and the run's bombs, explosions and the ragdolls they threw.
#include <nlohmann/json.hpp>

namespace ty {
class Engine;
}

namespace ty::content {

void AddDuckReport(Engine& engine, nlohmann::ordered_json& weapon);

}  // namespace ty::content
