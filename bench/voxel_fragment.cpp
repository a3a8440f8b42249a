// Fragmenting a 30-cell and a 3000-cell removal out of a solid 64^3 grid: the
// cells of a sphere search (the first 30 of radius 2, the first 3000 of radius 9).
// The jobs alone (what a worker spends), and the sphere fragmenter through its
// wrapper: grid copy on the main thread, the job, and the fragment grids built.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Random.h"
#include "platform/jobs/JobSystem.h"
#include "voxel/jobs/Fragmenters.h"
#include "voxel/jobs/VoxelDestructor.h"

namespace ty {
namespace {

// Edge length of the grid, giving 64 * 64 * 64 = 262144 cells.
constexpr int N = 64;

struct Setup {
    std::unique_ptr<VoxelData> grid;
    std::vector<int> removed;

    explicit Setup(int count) {
        std::vector<Voxel> cells(size_t(N) * N * N, Voxel(1, 1));
        const Color palette[2] = {Color(1, 0, 0, 1), Color(0, 1, 0, 1)};
        grid = std::make_unique<VoxelData>(cells, palette, Vector3Int(N, N, N));
        JobSystem jobs(0);  // the search runs in GetData
        VoxelDestructor search(jobs, grid->length);
        search.Prepare(DestructionData(DestructionData::DestructionType::Sphere, {32, 32, 32}, {},
                                       count <= 30 ? 2.0f : 9.0f));
        const auto found = search.GetData().AsSpan();
        removed.assign(found.begin(), found.begin() + std::min<size_t>(found.size(), count));
        search.Dispose();
    }
};

// Fills in the fields the three job types have in common and times Execute. The job arrives by
// value, yet callers read their output lists afterwards, so this relies on copies of a native list
// sharing the same storage.
template <class Job>
void RunJob(benchmark::State& state, Job job) {
    const Setup setup(int(state.range(0)));
    NativeList<int> list(4096);
    NativeArray<Voxel> cells = NativeArray<Voxel>::FromSpan(setup.grid->voxels.AsSpan());
    job.removedVoxels = list;
    job.voxels = cells;
    job.indexLength = setup.grid->length;
    for (auto _ : state) {
        // The removal list is refilled before every run, so each Execute starts from the same
        // indices whatever the previous one left there. The refill is inside the timed region.
        list.Clear();
        list.AddRange(setup.removed);
        job.Execute();
        benchmark::DoNotOptimize(list.Data());
    }
    state.counters["removed"] = double(setup.removed.size());
    list.Dispose();
    cells.Dispose();
}

void BM_SphereJob(benchmark::State& state) {
    NativeList<Voxel> out(4096);
    NativeList<Vector3Int> lengths(64);
    SphereFragmenterJob job;
    job.outputFragments = out;
    job.outputLengths = lengths;
    // A fixed seed makes the job's random choices, and so the chunk counter, repeatable between
    // runs.
    job.seed = 61728396;
    RunJob(state, job);
    // The job writes two entries per chunk into lengths, so 10 entries mean 5 chunks.
    state.counters["chunks"] = lengths.Length() / 2;
    out.Dispose();
    lengths.Dispose();
}

void BM_SingleJob(benchmark::State& state) {
    NativeList<Voxel> out(4096);
    NativeList<Vector3Int> lengths(2);
    SingleFragmenterJob job;
    job.outputFragments = out;
    job.outputLengths = lengths;
    RunJob(state, job);
    // There is no chunk count to report for this job, so the counter is the number of cells
    // written to the output.
    state.counters["box_cells"] = out.Length();
    out.Dispose();
    lengths.Dispose();
}

void BM_VoxelJob(benchmark::State& state) {
    NativeList<Vector3Int> out(4096);
    VoxelFragmenterJob job;
    // This job outputs positions instead of voxels, one entry per piece of debris, and needs no
    // list of lengths.
    job.outputFragments = out;
    job.seed = 61728396;
    RunJob(state, job);
    state.counters["debris"] = out.Length();
    out.Dispose();
}

void BM_SphereFragmenter(benchmark::State& state) {
    const Setup setup(int(state.range(0)));
    Random random(7);
    JobSystem jobs(JobSystem::DefaultWorkerCount());
    SphereFragmenter fragmenter(jobs, *setup.grid, &random);
    size_t grids = 0;
    for (auto _ : state) {
        fragmenter.StartFragmenting(*setup.grid, setup.removed, SphereFragmenterData{});
        std::vector<Vector3> positions;
        auto fragments = fragmenter.CreateFragments(*setup.grid, positions);
        grids = fragments.size();
        benchmark::DoNotOptimize(fragments.data());
    }
    state.counters["chunks"] = double(grids);
}

}  // namespace

// The argument is the number of cells to remove; Setup also derives the search radius from it.
BENCHMARK(BM_SphereJob)->Arg(30)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleJob)->Arg(30)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VoxelJob)->Arg(30)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SphereFragmenter)->Arg(30)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace ty
