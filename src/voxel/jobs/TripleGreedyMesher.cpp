#include "voxel/jobs/TripleGreedyMesher.h"

#include "platform/core/Assert.h"
#include "platform/jobs/JobSystem.h"

namespace ty {
namespace {

void SetUpFaceJob(GreedyMesherJob& job, int d, float scale, int maxVertices,
                  const NativeArray<Voxel>& voxels, Vector3Int size, NativeList<Vector3>& v,
                  NativeList<int>& t, NativeList<Color>& c, NativeList<Vector3>& n) {
    v = NativeList<Vector3>(128);
    t = NativeList<int>(192);
    c = NativeList<Color>(128);
    n = NativeList<Vector3>(128);
    job.vertices = v;
    job.triangles = t;
    job.colors = c;
    job.normals = n;
    job.inputVoxels = voxels;
    job.inputTargetSize = scale;
    job.inputSize = size;
    job.vertIndex = 0;
    job.startD = d;
    job.endD = d + 1;
    job.maxVertices = maxVertices;
    job.AllocateScratch(size);
}

}  // namespace

TripleGreedyMesher::TripleGreedyMesher(float objScale, const VoxelData& data, int maxVertices)
    : gridSize_(data.length), maxVertices_(maxVertices) {
    voxels = NativeArray<Voxel>(data.voxels.Length(), NativeInit::Uninitialized);
    boundValues = NativeArray<Vector3>(2);
    SetUpFaceJob(greedyJobD0, 0, objScale, maxVertices, voxels, data.length, vertices1, triangles1,
                 colors1, normals1);
    SetUpFaceJob(greedyJobD1, 1, objScale, maxVertices, voxels, data.length, vertices2, triangles2,
                 colors2, normals2);
    SetUpFaceJob(greedyJobD2, 2, objScale, maxVertices, voxels, data.length, vertices3, triangles3,
                 colors3, normals3);
    meshJob.vert1 = vertices1;
    meshJob.tris1 = triangles1;
    meshJob.colors1 = colors1;
    meshJob.normals1 = normals1;
    meshJob.vert2 = vertices2;
    meshJob.tris2 = triangles2;
    meshJob.colors2 = colors2;
    meshJob.normals2 = normals2;
    meshJob.vert3 = vertices3;
    meshJob.tris3 = triangles3;
    meshJob.colors3 = colors3;
    meshJob.normals3 = normals3;
    meshJob.boundsValues = boundValues;
}

void TripleGreedyMesher::CompleteFaceJobs() {
    handleD0.Complete();
    handleD1.Complete();
    handleD2.Complete();
}

bool TripleGreedyMesher::IsOverBudget() {
    if (dataDisposed) return false;
    CompleteFaceJobs();
    if (greedyJobD0.overBudget[0] || greedyJobD1.overBudget[0] || greedyJobD2.overBudget[0])
        return true;
    const int64_t total = int64_t(vertices1.Length()) + vertices2.Length() + vertices3.Length();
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
    voxels.CopyFrom(data.voxels.AsSpan());
    greedyJobD0.inputPalette = greedyJobD1.inputPalette = greedyJobD2.inputPalette = data.palette;
    JobSystem& jobs = JobSystem::Shared();
    handleD0 = jobs.Schedule([job = greedyJobD0]() mutable { job.Execute(); });
    handleD1 = jobs.Schedule([job = greedyJobD1]() mutable { job.Execute(); });
    handleD2 = jobs.Schedule([job = greedyJobD2]() mutable { job.Execute(); });
}

void TripleGreedyMesher::StartBuildMesh() {
    if (dataDisposed) return;
    if (IsOverBudget()) return;
    meshJob.dataArray = std::make_shared<Mesh>();
    meshJobHandle = JobSystem::Shared().Schedule([job = meshJob] { job.Execute(); });
}

std::shared_ptr<Mesh> TripleGreedyMesher::GetMeshFromJob() {
    if (IsOverBudget()) return nullptr;
    meshJobHandle.Complete();
    return TakeFinishedMesh(meshJob.dataArray, boundValues);
}

std::shared_ptr<Mesh> TripleGreedyMesher::CreateMeshInstantly() {
    if (IsOverBudget()) return nullptr;
    meshJobHandle.Complete();
    meshJob.dataArray = std::make_shared<Mesh>();
    meshJob.Execute();
    return TakeFinishedMesh(meshJob.dataArray, boundValues);
}

void TripleGreedyMesher::DisposeAll() {
    CompleteFaceJobs();
    meshJobHandle.Complete();
    meshJob.dataArray.reset();
    voxels.Dispose();
    greedyJobD0.DisposeScratch();
    greedyJobD1.DisposeScratch();
    greedyJobD2.DisposeScratch();
    for (auto* l : {&vertices1, &vertices2, &vertices3, &normals1, &normals2, &normals3})
        l->Dispose();
    for (auto* l : {&triangles1, &triangles2, &triangles3}) l->Dispose();
    for (auto* l : {&colors1, &colors2, &colors3}) l->Dispose();
    boundValues.Dispose();
}

}  // namespace ty
