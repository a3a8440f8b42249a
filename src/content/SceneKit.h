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

// A static slab whose top face runs along its centre line from `from` to `to`,
// `width` across, and reaches down to `floorY` under both ends (an embankment, a
// ramp, a rail along a slope).
GameObject* Slab(Engine& e, const std::string& name, Vector3 from, Vector3 to, float width,
                 float floorY, Color color, Transform* parent = nullptr);

// A flight of `steps` static steps going down from `top` along `forward` (unit, level),
// each `rise` lower and `tread` long, standing on `floorY`.
void Stairs(Engine& e, const std::string& name, Vector3 top, Vector3 forward, int steps, float rise,
            float tread, float width, float floorY, Color color, Transform* parent = nullptr);

// Sun, sky and the physics settings every map shares.
void MapEnvironment(Engine& e);

// GameManager, Spawner (with the character templates), SpawnedObjects, the
// interface controller, the end marker and the editor and orbit cameras.
void MapManagers(Engine& e, Vector3 spawnPosition, Quaternion spawnRotation);

}  // namespace ty::content
