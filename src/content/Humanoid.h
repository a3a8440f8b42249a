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
}

namespace ty::content {

struct Skin {
    std::string name;
    Color skin, shirt, trousers, shoes, hair;
};

const std::vector<Skin>& Skins();

// Builds (once per engine) and returns the character template of every skin, in skin order.
std::vector<GameObject*> CharacterTemplates(Engine& engine);

}  // namespace ty::content
