#include "voxel/jobs/GreedyMesher.h"

#include "platform/core/Assert.h"
#include "platform/jobs/JobSystem.h"

namespace ty {

GreedyMesher::GreedyMesher(float objScale, const VoxelData& data, int maxVertices)
    : gridSize_(data.length) {
    vertices = NativeList<Vector3>(256);
    triangles = NativeList<int>(384);
    colors = NativeList<Color>(256);
    normals = NativeList<Vector3>(256);
    inputVoxels = NativeArray<Voxel>(data.voxels.Length(), NativeInit::Uninitialized);
    boundValues = NativeArray<Vector3>(2);

    greedyJob.vertices = vertices;
    greedyJob.triangles = triangles;
    greedyJob.colors = colors;
    greedyJob.normals = normals;
    greedyJob.inputVoxels = inputVoxels;
    greedyJob.inputTargetSize = objScale;
    greedyJob.vertIndex = 0;
    greedyJob.startD = 0;
    greedyJob.endD = 3;
    greedyJob.maxVertices = maxVertices;
    greedyJob.AllocateScratch(data.length);

    meshJob.vert = vertices;
    meshJob.tris = triangles;
    meshJob.colors = colors;
    meshJob.normals = normals;
    meshJob.boundsValues = boundValues;
}

void GreedyMesher::PrepareMesher(const VoxelData& data) {
    if (dataDisposed) return;
    TY_ASSERT(data.length == gridSize_ && data.voxels.Length() == inputVoxels.Length(),
              "GreedyMesher serves one grid size; create a new mesher when the size changes");
    greedyJobHandle.Complete();  // a run still in flight must not see the copy change
    meshJobHandle.Complete();
    greedyJob.inputSize = data.length;
    inputVoxels.CopyFrom(data.voxels.AsSpan());
    greedyJob.inputPalette = data.palette;
    greedyJobHandle = JobSystem::Shared().Schedule([job = greedyJob]() mutable { job.Execute(); });
}

bool GreedyMesher::IsOverBudget() {
    if (dataDisposed) return false;
    greedyJobHandle.Complete();
    return greedyJob.overBudget[0] != 0;
}

void GreedyMesher::StartBuildMesh() {
    if (dataDisposed) return;
    greedyJobHandle.Complete();
    if (vertices.Length() == 0 || IsOverBudget()) return;
    meshJob.dataArray = std::make_shared<Mesh>();
    meshJobHandle = JobSystem::Shared().Schedule([job = meshJob] { job.Execute(); });
}

std::shared_ptr<Mesh> GreedyMesher::GetMeshFromJob() {
    if (IsOverBudget()) return nullptr;
    if (vertices.Length() == 0) return std::make_shared<Mesh>();
    meshJobHandle.Complete();
    return TakeFinishedMesh(meshJob.dataArray, boundValues);
}

std::shared_ptr<Mesh> GreedyMesher::CreateMeshInstantly() {
    if (IsOverBudget()) return nullptr;
    if (vertices.Length() == 0) return std::make_shared<Mesh>();
    meshJobHandle.Complete();
    meshJob.dataArray = std::make_shared<Mesh>();
    meshJob.Execute();
    return GetMeshFromJob();
}

void GreedyMesher::DisposeAll() {
    greedyJobHandle.Complete();
    meshJobHandle.Complete();
    meshJob.dataArray.reset();
    inputVoxels.Dispose();
    greedyJob.DisposeScratch();
    vertices.Dispose();
    triangles.Dispose();
    colors.Dispose();
    normals.Dispose();
    boundValues.Dispose();
}

}  // namespace ty
