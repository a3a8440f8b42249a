#pragma once
// Three face-building jobs, one per axis, side by side on the workers; one
// mesh-writing job concatenates their lists (x faces, then y, then z), so the
// mesh equals GreedyMesher's.
#include "platform/jobs/JobHandle.h"
#include "voxel/jobs/GreedyMesherJob.h"
#include "voxel/jobs/MeshJob.h"
#include "voxel/jobs/MesherBase.h"

namespace ty {

class TripleGreedyMesher final : public MesherBase {
public:
    TripleGreedyMesher(JobSystem& jobs, float objScale, const VoxelData& data,
                       int maxVertices = kMaxMeshVertices);
    ~TripleGreedyMesher() override { Dispose(); }

    void StartBuildMesh() override;
    std::shared_ptr<Mesh> CreateMeshInstantly() override;
    bool IsGreedyJobFinished() override;
    bool IsMeshJobFinished() override { return meshJobHandle.IsCompleted(); }
    // Over when one axis alone or the three together pass the budget.
    bool IsOverBudget() override;

    JobHandle handleD0, handleD1, handleD2;
    GreedyMesherJob greedyJobD0, greedyJobD1, greedyJobD2;
    JobHandle meshJobHandle;
    TripleMeshJob meshJob;
    // Output of greedyJobD0, D1, D2; the first set is traded with the mesh's buffers.
    MeshStreams streams[3];
    // The snapshot all three jobs read.
    NativeArray<Voxel> voxels;
    SolidBitRows rows;
    NativeArray<Vector3> boundValues;
    uint32_t noUpdateFlags = 15;

protected:
    void PrepareMesher(const VoxelData& data) override;
    std::shared_ptr<Mesh> GetMeshFromJob() override;
    void DisposeAll() override;

private:
    void CompleteFaceJobs();
    Vector3Int gridSize_;
    int maxVertices_;
    // Vertices of each set, read once the face jobs completed (-1: not yet).
    int emitted_[3] = {0, 0, 0};
    // The streams went to a mesh; they are stale until the next Prepare.
    bool traded_ = false;
    void ReadEmitted();
};

}  // namespace ty
