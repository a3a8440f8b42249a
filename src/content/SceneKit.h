#pragma once
// Small builders shared by the map scenes: static blocks, lights, the spawn
// point and the managers every map scene holds.
#include <string>

#include "platform/core/math/Color.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"

namespace ty {
class Engine;
class GameObject;
class Transform;
}

namespace ty::content {

// A static box with a collider and a coloured mesh.
GameObject* Block(Engine& e, const std::string& name, Vector3 position, Vector3 size, Color color,
                  Quaternion rotation = Quaternion::identity(), Transform* parent = nullptr);

// Sun, sky and the physics settings every map shares.
void MapEnvironment(Engine& e);

// GameManager, Spawner (with the character templates), SpawnedObjects, the
// interface controller, the end marker and the editor and orbit cameras.
void MapManagers(Engine& e, Vector3 spawnPosition, Quaternion spawnRotation);

}  // namespace ty::content
