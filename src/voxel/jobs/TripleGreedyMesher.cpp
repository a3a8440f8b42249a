#include "voxel/jobs/TripleGreedyMesher.h"

#include "platform/core/Assert.h"
#include "platform/jobs/JobSystem.h"

namespace ty {

TripleGreedyMesher::TripleGreedyMesher(JobSystem& jobs, float objScale, const VoxelData& data,
                                       int maxVertices)
    : MesherBase(jobs), gridSize_(data.length), maxVertices_(maxVertices) {
    voxels = NativeArray<Voxel>(data.voxels.Length(), NativeInit::Uninitialized);
    rows = SolidBitRows(data.length);
    boundValues = NativeArray<Vector3>(2);
    GreedyMesherJob* faceJobs[3] = {&greedyJobD0, &greedyJobD1, &greedyJobD2};
    for (int d = 0; d < 3; ++d) {
        GreedyMesherJob& job = *faceJobs[d];
        job.output = &streams[d];
        job.inputVoxels = voxels;
        job.inputRows = rows;
        job.inputTargetSize = objScale;
        job.inputSize = data.length;
        job.vertIndex = 0;
        job.startD = d;
        job.endD = d + 1;
        job.maxVertices = maxVertices;
        job.AllocateScratch(data.length);
        meshJob.streams[d] = &streams[d];
    }
    meshJob.boundsValues = boundValues;
}

void TripleGreedyMesher::CompleteFaceJobs() {
    handleD0.Complete();
    handleD1.Complete();
    handleD2.Complete();
}

void TripleGreedyMesher::ReadEmitted() {
    CompleteFaceJobs();
    if (emitted_[0] >= 0) return;
    for (int d = 0; d < 3; ++d) emitted_[d] = streams[d].VertexCount();
}

bool TripleGreedyMesher::IsOverBudget() {
    if (dataDisposed) return false;
    ReadEmitted();
    if (greedyJobD0.overBudget[0] || greedyJobD1.overBudget[0] || greedyJobD2.overBudget[0])
        return true;
    const int64_t total = int64_t(emitted_[0]) + emitted_[1] + emitted_[2];
    return total > maxVertices_;
}

bool TripleGreedyMesher::IsGreedyJobFinished() {
    return handleD0.IsCompleted() && handleD1.IsCompleted() && handleD2.IsCompleted();
}

void TripleGreedyMesher::PrepareMesher(const VoxelData& data) {
    if (dataDisposed) return;
    TY_ASSERT(data.length == gridSize_ && data.voxels.Length() == voxels.Length(),
              "TripleGreedyMesher serves one grid size; create a new mesher when the size changes");
    CompleteFaceJobs();
    meshJobHandle.Complete();
    meshJob.dataArray.reset();  // a mesh built but never taken goes back to the pool
    TakeSnapshot(data, voxels, rows);
    greedyJobD0.inputPalette = greedyJobD1.inputPalette = greedyJobD2.inputPalette = data.palette;
    for (int& e : emitted_) e = -1;
    traded_ = false;
    handleD0 = jobs_.Schedule([job = greedyJobD0]() mutable { job.Execute(); });
    handleD1 = jobs_.Schedule([job = greedyJobD1]() mutable { job.Execute(); });
    handleD2 = jobs_.Schedule([job = greedyJobD2]() mutable { job.Execute(); });
}

void TripleGreedyMesher::StartBuildMesh() {
    if (dataDisposed) return;
    if (IsOverBudget()) return;
    meshJobHandle.Complete();
    TY_ASSERT(!traded_, "TripleGreedyMesher: Prepare again before building another mesh");
    traded_ = true;
    meshJob.dataArray = meshPool.Take();
    meshJobHandle = jobs_.Schedule([job = meshJob] { job.Execute(); });
}

std::shared_ptr<Mesh> TripleGreedyMesher::GetMeshFromJob() {
    if (IsOverBudget()) return nullptr;
    meshJobHandle.Complete();
    return TakeFinishedMesh(meshJob.dataArray, boundValues);
}

std::shared_ptr<Mesh> TripleGreedyMesher::CreateMeshInstantly() {
    if (IsOverBudget()) return nullptr;
    meshJobHandle.Complete();
    if (!meshJob.dataArray) {
        TY_ASSERT(!traded_, "TripleGreedyMesher: Prepare again before building another mesh");
        traded_ = true;
        meshJob.dataArray = meshPool.Take();
        meshJob.Execute();
    }
    return TakeFinishedMesh(meshJob.dataArray, boundValues);
}

void TripleGreedyMesher::DisposeAll() {
    CompleteFaceJobs();
    meshJobHandle.Complete();
    meshJob.dataArray.reset();
    meshPool.Clear();
    voxels.Dispose();
    rows.Dispose();
    greedyJobD0.DisposeScratch();
    greedyJobD1.DisposeScratch();
    greedyJobD2.DisposeScratch();
    for (MeshStreams& s : streams) s = MeshStreams();
    boundValues.Dispose();
}

}  // namespace ty
