#pragma once
// Worker jobs.
//
// A JobSystem owns a fixed pool of worker threads fed from one queue. The game
// schedules self-contained work (a plain struct of inputs, scratch and outputs
// captured by value, native buffers by shallow handle), keeps the JobHandle,
// polls IsCompleted() once a frame and calls Complete() before reading results.
// Complete() runs a job that no worker has started on the calling thread, so
// work is never stuck behind a busy pool and a pool of 0 workers runs
// everything at Complete() time (deterministic tests).
//
// Each engine has its own pool (JobSystem::Of), made on first use from the
// engine's JobSettings; nothing about jobs is shared between engines.
//
// Rules for jobs:
// - A job must not throw: an exception escaping a job terminates the program.
// - A job with a dependency starts only after the dependency has finished.
// - A job may schedule or complete other jobs; it must not wait for anything
//   that only the main thread can make happen.
// - Idle workers sleep; nothing spins.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/jobs/JobHandle.h"

namespace ty {

class Engine;

namespace detail {
struct JobPool;
}

// How an engine's pool is made.
struct JobSettings {
    // 0: the default (DefaultWorkerCount(), or none for an inline pool, which never
    // hands work to a worker).
    int workerCount = 0;
    // See JobSystem::SetRunInline.
    bool runInline = false;
};

class JobSystem {
public:
    // Hardware threads - 1, at least 1.
    static int DefaultWorkerCount();
    // The engine's pool, made from its settings on first use and destroyed after the
    // engine's objects and systems. Main thread only.
    static JobSystem& Of(Engine& engine);
    // Settings for the engine's pool; call before its first Of().
    static void Configure(Engine& engine, JobSettings settings);

    // workerCount 0: nothing runs until someone calls Complete() (or the pool is destroyed).
    explicit JobSystem(int workerCount, bool runInline = false);
    // Runs or waits for every job scheduled here, then joins the workers.
    ~JobSystem();
    JobSystem(const JobSystem&) = delete;
    JobSystem& operator=(const JobSystem&) = delete;

    int WorkerCount() const;
    // Total run time of the jobs run here so far (workers, Complete() and inline
    // runs alike; a job's time leaves out jobs it ran itself). Thread-safe.
    int64_t BusyNanoseconds() const;

    // Every Schedule here runs its job at once on the calling thread (after its
    // dependency). Headless runs use it so results never depend on how fast the
    // workers happen to be. Thread-safe.
    void SetRunInline(bool value);
    bool RunInline() const;

    // Thread-safe. `job` runs once, on a worker or in Complete(), after `dependsOn` finishes.
    JobHandle Schedule(std::function<void()> job, JobHandle dependsOn = {});
    // Calls body(i) once for each i in [0, count), in batches of `batchSize` consecutive
    // indices that may run in parallel. With count 0 the result is `dependsOn`.
    JobHandle ScheduleParallelFor(int count, int batchSize, std::function<void(int)> body,
                                  JobHandle dependsOn = {});

private:
    std::unique_ptr<detail::JobPool> pool_;
    std::atomic<bool> runInline_;
};

}  // namespace ty
