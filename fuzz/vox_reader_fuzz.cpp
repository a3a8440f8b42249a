// Feeds arbitrary bytes to the VOX reader. A file it accepts must hold only
// voxels inside their models; its grids are built, and small ones are meshed
// by the fast face builder and by the plain one, which must agree exactly.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/io/VoxReader.h"
#include "voxel/data/VoxelData.h"
#include "voxel/jobs/GreedyMeshReference.h"
#include "voxel/jobs/GreedyMesherJob.h"

namespace {

using namespace ty;

GreedyMesherJob MakeJob(const VoxelData& grid, MeshStreams& out) {
    GreedyMesherJob job;
    job.inputVoxels = grid.voxels;
    job.inputPalette = grid.palette;
    job.inputSize = grid.length;
    job.inputRows = grid.SolidRows();
    job.inputTargetSize = 0.5f;
    job.output = &out;
    job.AllocateScratch(grid.length);
    return job;
}

template <class T>
bool Same(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), sizeof(T) * a.size()) == 0);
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
        MeshStreams a, b;
        GreedyMesherJob fast = MakeJob(*grid, a), plain = MakeJob(*grid, b);
        fast.Execute();
        reference::GreedyMesherExecute(plain);
        if (!Same(a.vertices, b.vertices) || !Same(a.triangles, b.triangles) ||
            !Same(a.normals, b.normals) || !Same(a.colors, b.colors))
            __builtin_trap();
        fast.DisposeScratch();
        plain.DisposeScratch();
    }
    return 0;
}
