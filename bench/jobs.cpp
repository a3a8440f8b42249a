// Job overhead: what scheduling and completing costs per job, and what a
// parallel-for over a small loop costs against the same loop on one thread.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/jobs/JobSystem.h"
#include "platform/jobs/NativeArray.h"

namespace {

constexpr int kJobs = 10000;

// Schedule all 10 000 empty jobs, then complete them all.
void BM_ScheduleThenComplete10kEmptyJobs(benchmark::State& state) {
    ty::JobSystem jobs(ty::JobSystem::DefaultWorkerCount());
    std::vector<ty::JobHandle> handles(kJobs);
    for (auto _ : state) {
        for (int i = 0; i < kJobs; ++i) handles[i] = jobs.Schedule([] {});
        for (int i = 0; i < kJobs; ++i) handles[i].Complete();
    }
    state.SetItemsProcessed(state.iterations() * kJobs);
    state.counters["workers"] = jobs.WorkerCount();
}
BENCHMARK(BM_ScheduleThenComplete10kEmptyJobs)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with no workers: every job runs inside Complete, so this is the
// bookkeeping cost without any thread hand-off.
void BM_ScheduleThenComplete10kEmptyJobsInline(benchmark::State& state) {
    ty::JobSystem jobs(0);
    std::vector<ty::JobHandle> handles(kJobs);
    for (auto _ : state) {
        for (int i = 0; i < kJobs; ++i) handles[i] = jobs.Schedule([] {});
        for (int i = 0; i < kJobs; ++i) handles[i].Complete();
    }
    state.SetItemsProcessed(state.iterations() * kJobs);
}
BENCHMARK(BM_ScheduleThenComplete10kEmptyJobsInline)->Unit(benchmark::kMillisecond)->UseRealTime();

void Work(float* out, int i) {
    float x = static_cast<float>(i);
    out[i] = x * x * 0.5f + x;
}

// ParallelFor over 10 000 indices; the argument is the batch size.
void BM_ParallelFor10k(benchmark::State& state) {
    ty::JobSystem jobs(ty::JobSystem::DefaultWorkerCount());
    ty::NativeArray<float> out(kJobs);
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        jobs.ScheduleParallelFor(kJobs, batch, [p = out.Data()](int i) { Work(p, i); }).Complete();
        benchmark::DoNotOptimize(out.Data());
    }
    state.SetItemsProcessed(state.iterations() * kJobs);
    out.Dispose();
}
BENCHMARK(BM_ParallelFor10k)
    ->Arg(1)
    ->Arg(64)
    ->Arg(1024)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// Reference: the same loop body on the calling thread.
void BM_PlainLoop10k(benchmark::State& state) {
    ty::NativeArray<float> out(kJobs);
    for (auto _ : state) {
        for (int i = 0; i < kJobs; ++i) Work(out.Data(), i);
        benchmark::DoNotOptimize(out.Data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kJobs);
    out.Dispose();
}
BENCHMARK(BM_PlainLoop10k)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
