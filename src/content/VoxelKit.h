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

// Bricks and HalfBricks are the blocks BrickWall stacks.
enum class PropKind {
    Crate,
    Barrel,
    Wall,
    Tower,
    Bricks,
    HalfBricks,
    Ramp,
    Plank,
    Steps,
    Pillar,
    Cone,
    Fence,
    Table,
    Ball,
    Barrier
};

// Loose props are bodies that fall and tumble; fixed ones (walls, towers, ramps,
// steps, pillars, fences) stay put and shed the pieces cut off from their base.
bool IsLooseProp(PropKind kind);

// A breakable prop standing on `position` (the model's base centre).
GameObject* DestructibleProp(Engine& e, PropKind kind, Vector3 position,
                             Quaternion rotation = Quaternion::identity(),
                             Transform* parent = nullptr);

// The same prop as an inactive template (made once per engine), for Instantiate.
GameObject* PropTemplate(Engine& e, PropKind kind);

// Room to leave between loose props stacked at build time: their hulls carry a
// thin skin, and a stack built in contact pushes itself apart.
inline constexpr float kPropClearance = 0.025f;

// Size of a whole brick block in metres (a half block is half as long).
inline constexpr float kBrickBlockLength = 1.2f;
inline constexpr float kBrickBlockHeight = 0.6f;

// A wall of loose brick blocks in running bond, `blocksWide` whole blocks long and
// `courses` high, standing on `baseCentre` and running along `rotation`'s x axis. It
// holds against a nudge; a body that hits it hard knocks a hole through it.
void BrickWall(Engine& e, Vector3 baseCentre, Quaternion rotation, int blocksWide, int courses,
               Transform* parent = nullptr);

// Metres per voxel of the character body parts.
inline constexpr float kBodyVoxelSize = 0.025f;

// The voxel model of body part `part` of the skin file `skinModel` ("body_rookie"), as a
// child "Model" of `bone` centred on `center`; it shows damage only, the bone's own
// collider does the colliding.
GameObject* BodyPartModel(Engine& e, GameObject& bone, const std::string& skinModel, int part,
                          Vector3 center);

// A voxel model that is only seen: a child "Look" of `parent` standing on `baseCentre`
// (local), `voxelSize` metres per voxel. It has no collider and so never breaks; the
// part's own colliders do the colliding, which keeps a trap's working shape as it is.
GameObject* VoxelLook(Engine& e, GameObject& parent, const std::string& model, int modelIndex,
                      float voxelSize, Vector3 baseCentre,
                      Quaternion rotation = Quaternion::identity());

// An unseen box collider under `parent` at `centre` (local): the working shape of a
// part that a VoxelLook dresses.
GameObject* SolidBox(Engine& e, GameObject& parent, const char* name, Vector3 centre, Vector3 size,
                     Quaternion rotation = Quaternion::identity());

}  // namespace ty::content
