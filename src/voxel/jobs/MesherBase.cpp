#include "voxel/jobs/MesherBase.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "voxel/jobs/GreedyMesher.h"
#include "voxel/jobs/TripleGreedyMesher.h"

namespace ty {

void MesherBase::Prepare(const VoxelData& data) {
    // All three lengths must be zero; a grid of (0, 4, 4) still reaches PrepareMesher.
    isEmpty = data.length.x == 0 && data.length.y == 0 && data.length.z == 0;
    if (!isEmpty) PrepareMesher(data);
}

std::shared_ptr<Mesh> MesherBase::CompleteMeshBuilding() {
    if (isEmpty) return nullptr;
    return GetMeshFromJob();
}

std::shared_ptr<Mesh> MesherBase::GetMeshFromJob() {
    Log::Error("Get Mesh method not implemented!");
    TY_ASSERT(false, "a mesher must override GetMeshFromJob");
    return nullptr;
}

std::unique_ptr<MesherBase> CreateVoxMesher(JobSystem& jobs, MeshCalculationType type,
                                            float objScale, const VoxelData& data,
                                            int maxVertices) {
    if (type == MeshCalculationType::Parallel3)
        return std::make_unique<TripleGreedyMesher>(jobs, objScale, data, maxVertices);
    return std::make_unique<GreedyMesher>(jobs, objScale, data, maxVertices);
}

void MesherBase::TakeSnapshot(const VoxelData& data, const NativeArray<Voxel>& cells,
                              const SolidBitRows& rows) {
    cells.CopyFrom(data.voxels.AsSpan());
    rows.CopyFrom(data.SolidRows());
}

std::shared_ptr<Mesh> MesherBase::TakeFinishedMesh(std::shared_ptr<Mesh>& written,
                                                   const NativeArray<Vector3>& boundValues) {
    TY_ASSERT(written != nullptr, "call StartBuildMesh once before each CompleteMeshBuilding");
    std::shared_ptr<Mesh> mesh = std::move(written);
    written.reset();
    mesh->bounds = Bounds(boundValues[0], boundValues[1]);
    mesh->MarkChanged();
    return mesh;
}

}  // namespace ty
