#pragma once
// The map document: the spawn point and every placed object of one map
// scene. Plain data; the member order is the key order of the file.
#include <string>
#include <vector>

#include "platform/core/math/Vector.h"

namespace ty {

enum class EditorObjectType : int { object_place = 0, enemy = 1 };

struct SpawnerTr {
    Vector3 pos;  // world position, metres
    Vector3 rot;  // Euler angles, degrees
};

struct ObjectSpawned {
    int id = 0;    // template id within its kind
    int type = 0;  // EditorObjectType; other values are kept as read
    std::string uid;
    Vector3 pos;  // relative to the editor's object container
    Vector3 rot;  // Euler angles relative to the container, degrees
};

struct Level {
    std::string Scene;
    std::string CreateDate;  // carried through as read
    std::string EditDate;    // carried through as read
    SpawnerTr Spawner;
    std::vector<ObjectSpawned> Objects;  // in the order first placed or loaded
    std::string LevelImage;              // Base64 PNG thumbnail; empty: none
};

}  // namespace ty
