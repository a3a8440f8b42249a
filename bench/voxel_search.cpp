// Destruction search on a 128^3 grid: a sphere of radius 8, bounded to the
// shape's box against the literal full scan. The bounded case first checks that
// its list equals the full scan's and reports `x_full_scan`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/jobs/JobSystem.h"
#include "voxel/jobs/DestructionReference.h"
#include "voxel/jobs/VoxelDestructor.h"

namespace ty {
namespace {

constexpr int N = 128;
const Vector3 kCentre(70.3f, 41.5f, 64.0f);
constexpr float kRadius = 8;

SphereDestructorJob MakeJob(NativeList<int> out) {
    return {out, {N, N}, kCentre, kRadius * kRadius};
}

double FullScanSeconds(NativeList<int>& out) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        out.Clear();
        auto t0 = std::chrono::steady_clock::now();
        reference::SphereSearch(MakeJob(out), N * N * N);
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

void BM_FullScan(benchmark::State& state) {
    NativeList<int> out(4096);
    for (auto _ : state) {
        out.Clear();
        reference::SphereSearch(MakeJob(out), N * N * N);
        benchmark::DoNotOptimize(out.Data());
    }
    state.counters["cells"] = out.Length();
    out.Dispose();
}

void BM_Bounded(benchmark::State& state) {
    NativeList<int> out(4096), full(4096);
    reference::SphereSearch(MakeJob(full), N * N * N);
    MakeJob(out).Execute(N * N * N);
    const auto a = out.AsSpan(), b = full.AsSpan();
    if (!std::equal(a.begin(), a.end(), b.begin(), b.end())) {
        state.SkipWithError("bounded list differs from the full scan");
        return;
    }
    const double fullScan = FullScanSeconds(full);
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        out.Clear();
        MakeJob(out).Execute(N * N * N);
        benchmark::DoNotOptimize(out.Data());
    }
    const double own =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
        double(state.iterations());
    state.counters["cells"] = out.Length();
    state.counters["x_full_scan"] = fullScan / own;
    out.Dispose();
    full.Dispose();
}

// The whole request as a voxel object makes it: Prepare on a worker, GetData.
void BM_DestructorRequest(benchmark::State& state) {
    JobSystem jobs(JobSystem::DefaultWorkerCount());
    VoxelDestructor destructor(jobs, {N, N, N});
    const DestructionData data(DestructionData::DestructionType::Sphere, kCentre, {}, kRadius);
    for (auto _ : state) {
        destructor.Prepare(data);
        benchmark::DoNotOptimize(destructor.GetData().Length());
    }
}

BENCHMARK(BM_FullScan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bounded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestructorRequest)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace ty
