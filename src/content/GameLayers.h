#pragma once
// The game's layers. RegisterScenes names them on the engine before any scene is
// built; the numbers stay fixed so a seed replays the same physics.
#include "platform/core/Layers.h"

namespace ty {
class Engine;
}

namespace ty::content {

// Idempotent.
void RegisterGameLayers(LayerNames& layers);

// The number of one of the layers above; asserts that they were registered, so content
// built on a bare engine stops instead of landing on "Default".
int GameLayer(const Engine& engine, std::string_view name);

// Layer of a standing character's root and capsule.
int CharacterLayer(const Engine& engine);

// What a walking character stands on: every layer a ray hits by default except the
// player's own ragdoll, whose kinematic bones ride inside the capsule.
LayerMask GroundLayers(const Engine& engine);

}  // namespace ty::content
