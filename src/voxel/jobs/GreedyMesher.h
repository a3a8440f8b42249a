#pragma once
// One face-building job for all three axes, then one mesh-writing job.
#include "platform/jobs/JobHandle.h"
#include "voxel/jobs/GreedyMesherJob.h"
#include "voxel/jobs/MeshJob.h"
#include "voxel/jobs/MesherBase.h"

namespace ty {

class GreedyMesher final : public MesherBase {
public:
    GreedyMesher(float objScale, const VoxelData& data, int maxVertices = kMaxMeshVertices);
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
    NativeList<Vector3> vertices;
    NativeList<int> triangles;
    NativeList<Color> colors;
    NativeList<Vector3> normals;
    NativeArray<Voxel> inputVoxels;
    NativeArray<Vector3> boundValues;
    uint32_t noUpdateFlags = 15;

protected:
    void PrepareMesher(const VoxelData& data) override;
    std::shared_ptr<Mesh> GetMeshFromJob() override;
    void DisposeAll() override;

private:
    Vector3Int gridSize_;
};

}  // namespace ty
