#pragma once
// The pieces weapon and projectile models are built from.
#include "platform/core/Core.h"

namespace ty {
class ParticleSystem;
}

namespace ty::content::weaponkit {

// A shadow-casting coloured box centred at `pos` under `parent`; seen only, not solid.
GameObject* Part(Engine& e, const char* name, Transform* parent, Vector3 pos, Vector3 size,
                 Color c);
// An empty node at `pos` under `parent`.
Transform* Node(Engine& e, const char* name, Transform* parent, Vector3 pos);
// A short spray of small particles out of the muzzle, played by each shot.
ParticleSystem* MuzzleFlash(Engine& e, Transform* muzzle, Color c);
// Puts a projectile on the layer that passes through its shooter and triggers.
void OnProjectileLayer(Engine& e, GameObject& shot);

}  // namespace ty::content::weaponkit
