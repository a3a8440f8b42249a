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
}  // namespace ty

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

// Where the ragdoll camera sits behind and above the pelvis it orbits. Steep
// maps want it higher, or it ends up inside the slope the body slides down.
struct OrbitView {
    Vector3 offset{0, 1.2f, -5.0f};
    float pitchDegrees = 10.0f;  // positive looks down
};

// GameManager, Spawner (with the character templates), SpawnedObjects, the
// interface controller, the end marker and the editor and orbit cameras.
void MapManagers(Engine& e, Vector3 spawnPosition, Quaternion spawnRotation,
                 OrbitView orbitView = {});

}  // namespace ty::content
