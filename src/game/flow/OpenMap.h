#pragma once
// The name of the open map, as analytics and advertisements carry it. Maps
// are not loaded from files yet, so the open map is the map scene itself,
// whose name is also its folder name.
#include <string>

#include "platform/core/Engine.h"

namespace ty {

inline std::string OpenMapName(Engine& engine) { return engine.activeScene().name(); }

}  // namespace ty
