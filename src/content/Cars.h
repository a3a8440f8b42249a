#pragma once
// The drivable cars: chunky voxel-style bodies on four sphere-cast wheels with
// the gearbox, engine note, nitro, skid marks, tyre smoke and sparks, tuned as
// arcade cars for the town roads. Car ids index the spawner's car templates.
#include <vector>

namespace ty {
class Engine;
class GameObject;
class Spawner;
}  // namespace ty

namespace ty::content {

enum CarId : int { kSedanId = 0, kTruckId, kBuggyId, kCarCount };

// The car of `id` as an inactive template (made once per engine), for Instantiate.
GameObject* CarTemplate(Engine& e, int id = kSedanId);
// The same car as a map's own placeable object: reset to its placement at each
// state switch, never removed with the cars made during play.
GameObject* PlacedCarTemplate(Engine& e, int id);
// Every car template in id order.
std::vector<GameObject*> CarTemplates(Engine& e);
// Appends every car template to the spawner's list.
void AddCarTemplates(Engine& e, Spawner& spawner);

}  // namespace ty::content
