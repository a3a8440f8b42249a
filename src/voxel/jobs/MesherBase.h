#pragma once
// Greedy meshers: rebuild a voxel grid's mesh on workers.
//
// Calling order, main thread only: Prepare(grid) starts face building; poll
// IsGreedyJobFinished() once a frame; then either StartBuildMesh(), poll
// IsMeshJobFinished(), CompleteMeshBuilding(); or CreateMeshInstantly(). A
// mesher belongs to one grid size (create a new one when the size changes) and
// reuses its buffers for every rebuild. Prepare() snapshots the grid's cells and
// solid bit rows, so the grid may be cut while the jobs run. The grid's palette
// is read by the jobs: dispose the mesher (which waits for them) before the grid.
//
// The meshes handed out come from the mesher's pool and are written again by a
// later rebuild once nobody else holds them; hold a reference as long as you use one.
#include <memory>

#include "platform/render/Mesh.h"
#include "voxel/data/VoxelData.h"
#include "voxel/data/VoxelJob.h"
#include "voxel/jobs/MeshPool.h"
#include "voxel/jobs/MeshSettings.h"

namespace ty {

class JobSystem;

class IVoxMesher {
public:
    virtual ~IVoxMesher() = default;
    virtual void Prepare(const VoxelData& data) = 0;
    virtual void StartBuildMesh() = 0;
    // Null for a grid of size (0, 0, 0) and for a grid over the vertex budget.
    virtual std::shared_ptr<Mesh> CompleteMeshBuilding() = 0;
    // Null for a grid over the vertex budget.
    virtual std::shared_ptr<Mesh> CreateMeshInstantly() = 0;
    // The prepared grid needs more vertices than the mesher's budget, so no mesh
    // comes of it. Waits for the face building.
    virtual bool IsOverBudget() = 0;
    // Never wait.
    virtual bool IsGreedyJobFinished() = 0;
    virtual bool IsMeshJobFinished() = 0;
    // `mesh` is one this mesher writes again once it is free, so it needs no
    // keeping alive after it is replaced.
    virtual bool Recycles(const Mesh* mesh) const = 0;
    virtual void Dispose() = 0;
};

class MesherBase : public VoxelJob, public IVoxMesher {
public:
    // The last prepared grid has size (0, 0, 0) (not: has no solid cell).
    bool isEmpty = false;

    void Prepare(const VoxelData& data) override;
    std::shared_ptr<Mesh> CompleteMeshBuilding() override;
    bool Recycles(const Mesh* mesh) const override { return meshPool.Holds(mesh); }
    void Dispose() override { VoxelJob::Dispose(); }

protected:
    // The meshers' jobs run on `jobs`, which must outlive the mesher.
    explicit MesherBase(JobSystem& jobs) : jobs_(jobs) {}

    virtual void PrepareMesher(const VoxelData& data) = 0;
    // Every concrete mesher overrides this.
    virtual std::shared_ptr<Mesh> GetMeshFromJob();
    // Copies the grid's cells and bit rows into the mesher's snapshot (same size).
    static void TakeSnapshot(const VoxelData& data, const NativeArray<Voxel>& cells,
                             const SolidBitRows& rows);
    // Takes the mesh a finished mesh job wrote, with the bounds it found.
    static std::shared_ptr<Mesh> TakeFinishedMesh(std::shared_ptr<Mesh>& written,
                                                  const NativeArray<Vector3>& boundValues);

    MeshPool meshPool;
    JobSystem& jobs_;
};

// The mesher of `type` for `data`'s size; `objScale` is one voxel's edge in mesh units,
// `maxVertices` its vertex budget. Its jobs run on `jobs`.
std::unique_ptr<MesherBase> CreateVoxMesher(JobSystem& jobs, MeshCalculationType type,
                                            float objScale, const VoxelData& data,
                                            int maxVertices = kMaxMeshVertices);

}  // namespace ty
