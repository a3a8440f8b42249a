#pragma once
// The portal gun's two portals: a blue (id 1) and an orange (id 2) glowing
// ring around a see-through disc, over the trigger volume that sends things on.
namespace ty {
class Engine;
class GameObject;
}  // namespace ty

namespace ty::content {

// Built once per engine; `id` is 1 or 2.
GameObject* PortalTemplate(Engine& engine, int id);

}  // namespace ty::content
