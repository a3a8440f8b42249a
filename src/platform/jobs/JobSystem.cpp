#include "platform/jobs/JobSystem.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameStats.h"
#include "platform/jobs/JobInternal.h"

namespace ty {
namespace detail {
namespace {

// noexcept turns an exception escaping a job into std::terminate at the throw,
// rather than unwinding through a worker and leaving waiters hanging.
void Invoke(std::function<void()>& fn) noexcept { fn(); }

// Runs `work`, adding its time, less jobs it ran itself, to this thread's job
// time and to `busy`: nested jobs are counted once, by themselves.
template <class F>
void RunTimed(F&& work, std::atomic<int64_t>& busy) {
    const int64_t nestedBefore = ThreadJobNanoseconds();
    const int64_t start = NowNanoseconds();
    work();
    const int64_t own = NowNanoseconds() - start - (ThreadJobNanoseconds() - nestedBefore);
    AddThreadJobNanoseconds(own);
    busy.fetch_add(own, std::memory_order_relaxed);
}

// Combined handles finish here too; a worklist keeps long chains of them off the stack.
void Finish(std::shared_ptr<JobState> first) {
    std::vector<std::shared_ptr<JobState>> work;
    work.push_back(std::move(first));
    while (!work.empty()) {
        std::shared_ptr<JobState> job = std::move(work.back());
        work.pop_back();
        std::vector<std::shared_ptr<JobState>> continuations;
        std::vector<std::shared_ptr<JobState>> deps;
        {
            // Closing under the mutex means a job linking to this one either sees it
            // closed or is in the list taken here.
            std::lock_guard lock(job->mutex);
            job->closed = true;
            continuations.swap(job->continuations);
            deps.swap(job->deps);
        }
        // Continuations are released before this job reads as done: whoever waits for it
        // and then destroys another pool cannot do so while a push into that pool is under way.
        for (auto& next : continuations) {
            if (next->pendingDeps.fetch_sub(1, std::memory_order_acq_rel) != 1) continue;
            if (next->pool) {
                next->pool->Push(std::move(next), /*fromOtherThread=*/true);
            } else {
                int expected = kWaiting;
                if (next->status.compare_exchange_strong(expected, kRunning)) {
                    work.push_back(std::move(next));
                }
            }
        }
        job->status.store(kDone, std::memory_order_release);
        job->status.notify_all();
        // Last: once the count reaches zero the pool may be destroyed.
        if (job->pool) job->pool->OnJobFinished();
    }
}

void Release(const std::shared_ptr<JobState>& job) {
    if (job->pendingDeps.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    if (job->pool) {
        job->pool->Push(job, /*fromOtherThread=*/false);
    } else {
        TryRun(job);
    }
}

}  // namespace

bool TryRun(const std::shared_ptr<JobState>& job) {
    int expected = kWaiting;
    if (!job->status.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel)) {
        return false;
    }
    if (job->fn) {
        RunTimed([&] { Invoke(job->fn); }, job->pool->busyNanoseconds);
        job->fn = nullptr;  // drop the captures (buffer handles) as soon as the work is done
    }
    Finish(job);
    return true;
}

void WaitUntilDone(JobState& job) {
    int seen;
    while ((seen = job.status.load(std::memory_order_acquire)) != kDone) {
        job.status.wait(seen, std::memory_order_acquire);
    }
}

void LinkAndRelease(const std::shared_ptr<JobState>& job,
                    std::vector<std::shared_ptr<JobState>> deps) {
    job->pendingDeps.store(static_cast<int>(deps.size()) + 1, std::memory_order_relaxed);
    job->deps = std::move(deps);  // not yet visible to any other thread
    for (const auto& dep : job->deps) {
        {
            std::lock_guard lock(dep->mutex);
            if (!dep->closed) {
                dep->continuations.push_back(job);
                continue;
            }
        }
        job->pendingDeps.fetch_sub(1, std::memory_order_acq_rel);
    }
    Release(job);
}

JobPool::JobPool(int workerCount) {
    workers.reserve(workerCount);
    for (int i = 0; i < workerCount; ++i) {
        workers.emplace_back([this, i] { WorkerLoop(i); });
    }
}

JobPool::~JobPool() {
    // Help until every job scheduled here has finished: with no workers nobody else
    // would run them, and with workers this only shortens the wait.
    draining.store(true);
    for (;;) {
        std::shared_ptr<JobState> job;
        {
            std::unique_lock lock(mutex);
            drained.wait(lock, [&] { return !queue.empty() || outstanding.load() == 0; });
            if (queue.empty()) break;
            job = std::move(queue.front());
            queue.pop_front();
        }
        TryRun(job);
    }
    {
        std::lock_guard lock(mutex);
        stopping = true;
        queue.clear();  // only entries already run through Complete() can be left
    }
    wake.notify_all();
    for (auto& worker : workers) worker.join();
}

void JobPool::Push(std::shared_ptr<JobState> job, bool fromOtherThread) {
    std::unique_lock lock(mutex);
    if (workers.empty()) {
        // Nobody pops here but the destructor: drop what Complete() already ran.
        while (!queue.empty() && queue.front()->IsDone()) queue.pop_front();
    }
    queue.push_back(std::move(job));
    if (draining.load()) drained.notify_one();
    // One wake-up in flight at a time: the woken worker wakes the next if work is left,
    // so a burst of small jobs does not cost a futex call per job.
    if (sleeping == 0 || waking) return;
    waking = true;
    // A push finishing another pool's job notifies under the lock: this pool may be
    // destroyed the moment the job is taken. The owner's thread cannot race its own
    // destructor, so it notifies after unlocking and spares the woken worker a wait.
    if (!fromOtherThread) lock.unlock();
    wake.notify_one();
}

void JobPool::OnJobFinished() {
    if (outstanding.fetch_sub(1) == 1 && draining.load()) {
        std::lock_guard lock(mutex);
        drained.notify_all();
    }
}

void JobPool::WorkerLoop(int index) {
    char name[16];
    std::snprintf(name, sizeof name, "ty-job-%d", index);
    pthread_setname_np(pthread_self(), name);
    std::unique_lock lock(mutex);
    for (;;) {
        if (queue.empty()) {
            if (stopping) return;
            ++sleeping;
            wake.wait(lock);
            --sleeping;
            waking = false;  // whoever wakes first takes over the pending wake-up
            continue;
        }
        std::shared_ptr<JobState> job = std::move(queue.front());
        queue.pop_front();
        const bool more = !queue.empty() && sleeping > 0 && !waking;
        if (more) waking = true;
        lock.unlock();
        if (more) wake.notify_one();  // safe: this worker keeps the pool alive until joined
        TryRun(job);                  // false when Complete() got there first
        job.reset();
        lock.lock();
    }
}

}  // namespace detail

namespace {

// An engine's pool, made when first asked for.
struct EngineJobs {
    JobSettings settings;
    std::unique_ptr<JobSystem> system;
};

}  // namespace

int JobSystem::DefaultWorkerCount() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1);
}

JobSystem& JobSystem::Of(Engine& engine) {
    EngineJobs& jobs = engine.State<EngineJobs>();
    if (!jobs.system) {
        const JobSettings& s = jobs.settings;
        const int workers = s.workerCount > 0 ? s.workerCount
                            : s.runInline     ? 0
                                              : DefaultWorkerCount();
        jobs.system = std::make_unique<JobSystem>(workers, s.runInline);
    }
    return *jobs.system;
}

void JobSystem::Configure(Engine& engine, JobSettings settings) {
    TY_ASSERT(settings.workerCount >= 0, "JobSettings.workerCount must be >= 0 (0: the default)");
    EngineJobs& jobs = engine.State<EngineJobs>();
    TY_ASSERT(!jobs.system,
              "JobSystem::Configure must come before the engine's first JobSystem::Of");
    jobs.settings = settings;
}

JobSystem::JobSystem(int workerCount, bool runInline) : runInline_(runInline) {
    TY_ASSERT(workerCount >= 0, "JobSystem needs workerCount >= 0 (0 runs jobs in Complete)");
    pool_ = std::make_unique<detail::JobPool>(workerCount);
}

JobSystem::~JobSystem() = default;

int JobSystem::WorkerCount() const { return static_cast<int>(pool_->workers.size()); }

int64_t JobSystem::BusyNanoseconds() const {
    return pool_->busyNanoseconds.load(std::memory_order_relaxed);
}

void JobSystem::SetRunInline(bool value) { runInline_ = value; }
bool JobSystem::RunInline() const { return runInline_.load(); }

JobHandle JobSystem::Schedule(std::function<void()> job, JobHandle dependsOn) {
    TY_ASSERT(job, "Schedule needs a callable job; an empty std::function cannot run");
    if (RunInline()) {
        dependsOn.Complete();
        detail::RunTimed(job, pool_->busyNanoseconds);
        return {};
    }
    auto state = std::make_shared<detail::JobState>();
    state->pool = pool_.get();
    state->fn = std::move(job);
    pool_->outstanding.fetch_add(1);
    std::vector<std::shared_ptr<detail::JobState>> deps;
    if (dependsOn.state_ && !dependsOn.state_->IsDone()) deps.push_back(dependsOn.state_);
    detail::LinkAndRelease(state, std::move(deps));
    return JobHandle(std::move(state));
}

JobHandle JobSystem::ScheduleParallelFor(int count, int batchSize, std::function<void(int)> body,
                                         JobHandle dependsOn) {
    TY_ASSERT(count >= 0, "ScheduleParallelFor needs count >= 0");
    TY_ASSERT(batchSize >= 1, "ScheduleParallelFor needs batchSize >= 1");
    TY_ASSERT(body, "ScheduleParallelFor needs a callable body");
    if (count == 0) return dependsOn;
    if (RunInline()) {
        dependsOn.Complete();
        auto runAll = [&] {
            for (int i = 0; i < count; ++i) body(i);
        };
        detail::RunTimed(runAll, pool_->busyNanoseconds);
        return {};
    }
    // A few jobs that take batches from a shared counter until none are left: far
    // cheaper than a job per batch, and whoever completes the handle joins in.
    struct Loop {
        std::function<void(int)> body;
        int count;
        int batchSize;
        int batches;
        std::atomic<int> next{0};
    };
    auto loop = std::make_shared<Loop>();
    loop->body = std::move(body);
    loop->count = count;
    loop->batchSize = batchSize;
    loop->batches = (count - 1) / batchSize + 1;  // no overflow near INT_MAX
    const int jobs = std::min(loop->batches, WorkerCount() + 1);
    std::vector<JobHandle> handles;
    handles.reserve(jobs);
    for (int j = 0; j < jobs; ++j) {
        handles.push_back(Schedule(
            [loop] {
                for (int b;
                     (b = loop->next.fetch_add(1, std::memory_order_relaxed)) < loop->batches;) {
                    const int begin = b * loop->batchSize;  // < count, so no overflow
                    const int end = loop->count - begin > loop->batchSize ? begin + loop->batchSize
                                                                          : loop->count;
                    for (int i = begin; i < end; ++i) loop->body(i);
                }
            },
            dependsOn));
    }
    return CombineDependencies(handles);
}

}  // namespace ty
