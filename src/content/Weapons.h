#pragma once
// The weapons the character can hold (templates in weapon-id order, as the
// spawner lists them), the weapon holder every character carries, map
// pick-ups and the boxing glove prop.
#include <vector>

namespace ty {
class Engine;
class GameObject;
class Spawner;
}  // namespace ty

namespace ty::content {

// Weapon ids: indices into the spawner's weapon templates and the holder's poses.
enum WeaponId : int {
    kGuitarGunId = 0,
    kPortalGunId,
    kPlungerGunId,
    kBalloonGunId,
    kDuckGunId,
    kExplodingDuckGunId,
    kRainbowCatGunId,
    kWeaponCount
};

// Built once per engine; index = weapon id (null for an id with no weapon yet).
std::vector<GameObject*> WeaponTemplates(Engine& engine);
// Appends every weapon template to the spawner's list.
void AddWeaponTemplates(Engine& engine, Spawner& spawner);

// Gives a built character its weapon holder: the grip on the chest, the aim
// and grip rig layers, both arm solvers and one pose per weapon id.
void AddWeaponHolder(Engine& engine, GameObject& characterRoot);

// A floating pick-up of weapon `id`: walking into it gives the weapon.
GameObject* WeaponPickupTemplate(Engine& engine, int id);

// The glove's id among the editor's placeable objects (the props' run of ids stops
// below it).
inline constexpr int kBoxingGloveObjectId = 30;
inline constexpr int kGuitarPickupObjectId = 31;

// A post with a spring-loaded glove that punches ragdolls entering in front of it.
GameObject* BoxingGloveTemplate(Engine& engine);

}  // namespace ty::content
