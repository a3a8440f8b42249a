#pragma once
// The drivable car: a chunky voxel-style hatchback on four sphere-cast wheels,
// tuned as an arcade car for the town roads.
namespace ty {
class Engine;
class GameObject;
}  // namespace ty

namespace ty::content {

// The car as an inactive template (made once per engine), for Instantiate.
GameObject* CarTemplate(Engine& e);

}  // namespace ty::content
