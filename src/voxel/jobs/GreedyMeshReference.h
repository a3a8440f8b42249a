#pragma once
// Literal greedy face building: every mask cell of every plane, read and merged
// one by one. Slow; kept as the oracle the fast job is checked and measured
// against. Uses the job's inputs, mask and output lists, not its scratch rows.
#include <memory>

#include "platform/render/Mesh.h"
#include "voxel/jobs/GreedyMesherJob.h"

namespace ty {
class VoxelData;
}

namespace ty::reference {

void GreedyMesherExecute(GreedyMesherJob& job);

// The whole mesh of `data` by the literal face building and the mesh writer,
// with its bounds; `objScale` is one voxel's edge in mesh units.
std::shared_ptr<Mesh> BuildMesh(const VoxelData& data, float objScale);

}  // namespace ty::reference
