#pragma once
// The two duck launchers: one fires rubber ducks that bowl enemies over, the
// other ducks that stick a beeping bomb where they land.
namespace ty {
class Engine;
class GameObject;
}  // namespace ty

namespace ty::content {

// Weapon templates, built once per engine (the projectile layer rules must be set).
GameObject* DuckGunTemplate(Engine& engine);
GameObject* ExplodingDuckGunTemplate(Engine& engine);

}  // namespace ty::content
