#pragma once
// Literal greedy meshing: every mask cell of every plane, read and merged one by
// one, then the streams copied into a mesh whose bounds come from a scan of its
// positions. Slow; kept as the oracle the fast meshers are checked and measured
// against. Uses the job's inputs, mask and output streams, not its bit rows.
#include <memory>

#include "platform/render/Mesh.h"
#include "voxel/jobs/GreedyMesherJob.h"

namespace ty {
class VoxelData;
}

namespace ty::reference {

void GreedyMesherExecute(GreedyMesherJob& job);
// Copies `streams` into `mesh`; bounds as in the mesh-writing job (centre, size).
void WriteMesh(const MeshStreams& streams, Mesh& mesh, Vector3 bounds[2]);

// The whole mesh of `data` by the literal face building and the mesh writer,
// with its bounds; `objScale` is one voxel's edge in mesh units.
std::shared_ptr<Mesh> BuildMesh(const VoxelData& data, float objScale);

}  // namespace ty::reference
