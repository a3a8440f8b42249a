#include "voxel/jobs/GreedyMesher.h"

#include "platform/core/Assert.h"
#include "platform/jobs/JobSystem.h"

namespace ty {

GreedyMesher::GreedyMesher(JobSystem& jobs, float objScale, const VoxelData& data, int maxVertices)
    : MesherBase(jobs), gridSize_(data.length) {
    inputVoxels = NativeArray<Voxel>(data.voxels.Length(), NativeInit::Uninitialized);
    inputRows = SolidBitRows(data.length);
    boundValues = NativeArray<Vector3>(2);

    greedyJob.output = &streams;
    greedyJob.inputVoxels = inputVoxels;
    greedyJob.inputRows = inputRows;
    greedyJob.inputTargetSize = objScale;
    greedyJob.vertIndex = 0;
    greedyJob.startD = 0;
    greedyJob.endD = 3;
    greedyJob.maxVertices = maxVertices;
    greedyJob.AllocateScratch(data.length);

    meshJob.streams = &streams;
    meshJob.boundsValues = boundValues;
}

void GreedyMesher::PrepareMesher(const VoxelData& data) {
    if (dataDisposed) return;
    TY_ASSERT(data.length == gridSize_ && data.voxels.Length() == inputVoxels.Length(),
              "GreedyMesher serves one grid size; create a new mesher when the size changes");
    greedyJobHandle.Complete();  // a run still in flight must not see the snapshot change
    meshJobHandle.Complete();
    meshJob.dataArray.reset();  // a mesh built but never taken goes back to the pool
    greedyJob.inputSize = data.length;
    TakeSnapshot(data, inputVoxels, inputRows);
    greedyJob.inputPalette = data.palette;
    emitted_ = -1;
    traded_ = false;
    greedyJobHandle = jobs_.Schedule([job = greedyJob]() mutable { job.Execute(); });
}

bool GreedyMesher::IsOverBudget() {
    if (dataDisposed) return false;
    greedyJobHandle.Complete();
    return greedyJob.overBudget[0] != 0;
}

void GreedyMesher::StartBuildMesh() {
    if (dataDisposed) return;
    greedyJobHandle.Complete();
    if (emitted_ < 0) emitted_ = streams.VertexCount();  // the mesh job trades the streams away
    if (emitted_ == 0 || IsOverBudget()) return;
    meshJobHandle.Complete();
    TY_ASSERT(!traded_, "GreedyMesher: Prepare again before building another mesh");
    traded_ = true;
    meshJob.dataArray = meshPool.Take();
    meshJobHandle = jobs_.Schedule([job = meshJob] { job.Execute(); });
}

std::shared_ptr<Mesh> GreedyMesher::GetMeshFromJob() {
    if (IsOverBudget()) return nullptr;
    if (emitted_ < 0) emitted_ = streams.VertexCount();
    if (emitted_ == 0) return std::make_shared<Mesh>();
    meshJobHandle.Complete();
    return TakeFinishedMesh(meshJob.dataArray, boundValues);
}

std::shared_ptr<Mesh> GreedyMesher::CreateMeshInstantly() {
    if (IsOverBudget()) return nullptr;
    if (emitted_ < 0) emitted_ = streams.VertexCount();
    if (emitted_ == 0) return std::make_shared<Mesh>();
    meshJobHandle.Complete();
    if (!meshJob.dataArray) {
        TY_ASSERT(!traded_, "GreedyMesher: Prepare again before building another mesh");
        traded_ = true;
        meshJob.dataArray = meshPool.Take();
        meshJob.Execute();
    }
    return TakeFinishedMesh(meshJob.dataArray, boundValues);
}

void GreedyMesher::DisposeAll() {
    greedyJobHandle.Complete();
    meshJobHandle.Complete();
    meshJob.dataArray.reset();
    meshPool.Clear();
    inputVoxels.Dispose();
    inputRows.Dispose();
    greedyJob.DisposeScratch();
    streams = MeshStreams();
    boundValues.Dispose();
}

}  // namespace ty
