#pragma once
// Destructible voxel content: the voxel manager and debris effect every map
// scene holds, the shared settings and fragment templates, and builders for
// breakable props and the voxel body parts of characters. Models are the
// .vox files tools/voxgen writes into the package's models/ folder.
#include <string>

#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"

namespace ty {
class Engine;
class GameObject;
class Transform;
}  // namespace ty

namespace ty::content {

// The voxel manager (kept across scenes, made once) and this scene's VoxelCollision.
void VoxelWorld(Engine& e);

enum class PropKind { Crate, Barrel, Wall, Tower };

// A breakable prop standing on `position` (the model's base centre). Crates and barrels
// are loose bodies; walls and towers are fixed and shed pieces cut off from their base.
GameObject* DestructibleProp(Engine& e, PropKind kind, Vector3 position,
                             Quaternion rotation = Quaternion::identity(),
                             Transform* parent = nullptr);

// Metres per voxel of the character body parts.
inline constexpr float kBodyVoxelSize = 0.025f;

// The voxel model of body part `part` of the skin file `skinModel` ("body_rookie"), as a
// child "Model" of `bone` centred on `center`; it shows damage only, the bone's own
// collider does the colliding.
GameObject* BodyPartModel(Engine& e, GameObject& bone, const std::string& skinModel, int part,
                          Vector3 center);

}  // namespace ty::content
