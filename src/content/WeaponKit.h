#pragma once
// The pieces weapon templates are built from, shared by the weapons that live
// in their own files: boxes, bare nodes, a muzzle flash and the projectiles'
// layer.
#include "platform/core/Core.h"

namespace ty {
class ParticleSystem;
}

namespace ty::content {

// A coloured box that casts a shadow, at `pos` under `parent`.
GameObject* WeaponPart(Engine& e, const char* name, Transform* parent, Vector3 pos, Vector3 size,
                       Color c);
// An empty node at `pos` under `parent` (muzzles, hand targets).
Transform* WeaponNode(Engine& e, const char* name, Transform* parent, Vector3 pos);
// A short burst of particles in `c`, not playing until the weapon fires.
ParticleSystem* WeaponFlash(Engine& e, Transform* muzzle, Color c);
// Puts a projectile on the layer that passes through its shooter and triggers.
void OnWeaponProjectileLayer(Engine& e, GameObject& shot);

}  // namespace ty::content
