#pragma once
// The name of the open map, as analytics and advertisements carry it: the map
// scene's name (also its folder), from the open document when the scene holds
// one.
#include <string>

#include "game/maps/JsonSaveLoad.h"
#include "platform/core/Engine.h"

namespace ty {

inline std::string OpenMapName(Engine& engine) {
    if (JsonSaveLoad* doc = JsonSaveLoad::instance.get(); doc && !doc->sceneName.empty())
        return doc->sceneName;
    return engine.activeScene().name();
}

}  // namespace ty
