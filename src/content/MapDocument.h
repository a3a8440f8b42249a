#pragma once
// What lets a map scene open, show and save a map file: the container placed
// objects live under, the editor controller that rebuilds them from the
// catalogue, the open document (JsonSaveLoad) and the spawn point's thumbnail
// camera.
namespace ty {
class Engine;
class Spawner;
}  // namespace ty

namespace ty::content {

// For the scene being built, after its spawner. Parts a scene already holds
// (an editor controller or a container built elsewhere) are kept.
void MapDocument(Engine& e, Spawner& spawner);

}  // namespace ty::content
