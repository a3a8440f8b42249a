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
    TripleGreedyMesher(float objScale, const VoxelData& data, int maxVertices = kMaxMeshVertices);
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
    NativeList<Vector3> vertices1;
    NativeList<int> triangles1;
    NativeList<Color> colors1;
    NativeList<Vector3> normals1;
    NativeList<Vector3> vertices2;
    NativeList<int> triangles2;
    NativeList<Color> colors2;
    NativeList<Vector3> normals2;
    NativeList<Vector3> vertices3;
    NativeList<int> triangles3;
    NativeList<Color> colors3;
    NativeList<Vector3> normals3;
    NativeArray<Voxel> voxels;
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
};

}  // namespace ty
