#pragma once
// The playable character: a walking capsule that carries an eleven-bone
// ragdoll (kinematic and animated while standing), its camera rig with three
// view points, and the animation clips. One template per skin.
#include <string>
#include <vector>

#include "platform/core/math/Color.h"

namespace ty {
class Engine;
class GameObject;
class RagdollController;
class Transform;
}  // namespace ty

namespace ty::content {

struct Skin {
    std::string name;
    Color skin, shirt, trousers, shoes, hair;
};

const std::vector<Skin>& Skins();

// How a humanoid's body looks: the voxel file of its body parts (tools/voxgen writes
// "body_<name>") and the colour of the hair on its head.
struct BodyLook {
    std::string model;
    Color hair;
};

// The eleven-bone ragdoll every humanoid carries: "Ragdoll" below `holder` with its
// kinematic bones on `boneLayer` (tagged "RagdollPart", pelvis first), hair and eyes on
// the head and the sounds. The caller says whose it is (isPlayer) and what is forward.
RagdollController* HumanoidRagdoll(Engine& engine, Transform& holder, const BodyLook& look,
                                   int boneLayer);

// Builds (once per engine) and returns the character template of every skin, in skin order.
std::vector<GameObject*> CharacterTemplates(Engine& engine);

}  // namespace ty::content
