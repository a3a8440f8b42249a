// Feeds arbitrary bytes to the VOX reader. A file it accepts must hold only
// voxels inside their models; its grids are built, and small ones are meshed
// by the fast face builder and by the plain one, which must agree exactly.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "platform/core/Log.h"
#include "platform/io/VoxReader.h"
#include "voxel/data/VoxelData.h"
#include "voxel/jobs/GreedyMeshReference.h"
#include "voxel/jobs/GreedyMesherJob.h"

namespace {

using namespace ty;

GreedyMesherJob MakeJob(const VoxelData& grid) {
    GreedyMesherJob job;
    job.inputVoxels = grid.voxels;
    job.inputPalette = grid.palette;
    job.inputSize = grid.length;
    job.inputTargetSize = 0.5f;
    job.vertices = NativeList<Vector3>(16);
    job.triangles = NativeList<int>(16);
    job.normals = NativeList<Vector3>(16);
    job.colors = NativeList<Color>(16);
    job.AllocateScratch(grid.length);
    return job;
}

void Free(GreedyMesherJob& job) {
    job.vertices.Dispose();
    job.triangles.Dispose();
    job.normals.Dispose();
    job.colors.Dispose();
    job.DisposeScratch();
}

template <class T>
bool Same(const NativeList<T>& a, const NativeList<T>& b) {
    return a.Length() == b.Length() &&
           (a.Length() == 0 ||
            std::memcmp(a.Data(), b.Data(), sizeof(T) * size_t(a.Length())) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Log::SetPrintLevel(LogLevel::Off), true);
    (void)quiet;
    std::string error;
    auto file = ParseVox(std::span<const uint8_t>(data, size), &error);
    if (!file) {
        if (error.empty()) __builtin_trap();  // every refusal says why
        return 0;
    }
    for (const VoxModel& model : file->models) {
        for (const VoxModel::V& v : model.voxels) {
            if (!(v.position.x < model.size.x && v.position.y < model.size.y &&
                  v.position.z < model.size.z))
                __builtin_trap();
        }
        auto grid = VoxelData::FromModel(model);
        if (!grid) __builtin_trap();  // the reader let through a model the game cannot build
        if (grid->Volume() > 24 * 24 * 24) continue;
        GreedyMesherJob fast = MakeJob(*grid), plain = MakeJob(*grid);
        fast.Execute();
        reference::GreedyMesherExecute(plain);
        if (!Same(fast.vertices, plain.vertices) || !Same(fast.triangles, plain.triangles) ||
            !Same(fast.normals, plain.normals) || !Same(fast.colors, plain.colors))
            __builtin_trap();
        Free(fast);
        Free(plain);
    }
    return 0;
}
