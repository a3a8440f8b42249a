#pragma once
// One face-building job for all three axes, then one mesh-writing job.
#include "platform/jobs/JobHandle.h"
#include "voxel/jobs/GreedyMesherJob.h"
#include "voxel/jobs/MeshJob.h"
#include "voxel/jobs/MesherBase.h"

namespace ty {

class GreedyMesher final : public MesherBase {
public:
    GreedyMesher(JobSystem& jobs, float objScale, const VoxelData& data,
                 int maxVertices = kMaxMeshVertices);
    ~GreedyMesher() override { Dispose(); }

    void StartBuildMesh() override;
    std::shared_ptr<Mesh> CreateMeshInstantly() override;
    bool IsGreedyJobFinished() override { return greedyJobHandle.IsCompleted(); }
    bool IsMeshJobFinished() override { return meshJobHandle.IsCompleted(); }
    bool IsOverBudget() override;

    JobHandle greedyJobHandle;
    GreedyMesherJob greedyJob;
    JobHandle meshJobHandle;
    MeshJob meshJob;
    // The face-building output, traded with the finished mesh's buffers.
    MeshStreams streams;
    // The snapshot the face-building job reads.
    NativeArray<Voxel> inputVoxels;
    SolidBitRows inputRows;
    NativeArray<Vector3> boundValues;
    uint32_t noUpdateFlags = 15;

protected:
    void PrepareMesher(const VoxelData& data) override;
    std::shared_ptr<Mesh> GetMeshFromJob() override;
    void DisposeAll() override;

private:
    Vector3Int gridSize_;
    // Vertices of the last face-building run, read once it completed (-1: not yet).
    int emitted_ = 0;
    // The streams went to a mesh; they are stale until the next Prepare.
    bool traded_ = false;
};

}  // namespace ty
