#pragma once
// The playable character: a walking capsule that carries an eleven-bone
// ragdoll (kinematic and animated while standing), its camera rig with three
// view points, and the animation clips. One template per skin.
#include <string>
#include <vector>

#include "content/SkinOutfits.h"
#include "platform/core/math/Color.h"

namespace ty {
class Engine;
class GameObject;
class RagdollController;
class Transform;
}  // namespace ty

namespace ty::content {

// A look of the player character. Its body parts are the voxel file "body_<name>"
// (lower case); `outfit` says what the file adds around the plain body, and a
// skin whose headgear covers the head wears no hair. Advertised skins cost a
// rewarded advertisement where they are chosen.
struct Skin {
    std::string name;
    Color skin, shirt, trousers, shoes, hair;
    Outfit outfit = Outfit::None;
    bool advertised = false;
};

// Whether the outfit covers the head so that no hair or painted eyes show.
bool CoversHead(Outfit outfit);

const std::vector<Skin>& Skins();

// How a humanoid's body looks: the voxel file of its body parts (tools/voxgen writes
// "body_<name>") and the colour of the hair on its head.
struct BodyLook {
    std::string model;
    Color hair;
    Outfit outfit = Outfit::None;
};

// The eleven-bone ragdoll every humanoid carries: "Ragdoll" below `holder` with its
// kinematic bones on `boneLayer` (tagged "RagdollPart", pelvis first), hair and eyes on
// the head and the sounds. The caller says whose it is (isPlayer) and what is forward.
RagdollController* HumanoidRagdoll(Engine& engine, Transform& holder, const BodyLook& look,
                                   int boneLayer);

// A skin's look standing still: the voxel body parts on the bones, no bodies or
// controls, feet at the root. For previews and pick-ups.
GameObject* SkinFigure(Engine& engine, const Skin& skin, Transform* parent = nullptr);

// Builds (once per engine) and returns the character template of every skin, in skin order.
std::vector<GameObject*> CharacterTemplates(Engine& engine);

}  // namespace ty::content
