#pragma once
// Shared between JobHandle.cpp and JobSystem.cpp only; not part of the jobs API.
//
// A job is Waiting until somebody claims it (one compare-exchange to Running),
// so a worker and a completing thread can race for it and exactly one runs it.
// A job is ready once its dependencies have finished: whoever finishes the last
// one pushes it to its pool's queue, and Complete() may claim it as soon as it
// sees them all done (the queue entry is then skipped). Combined handles are jobs
// with no function and no pool: they finish on the thread that finishes their
// last dependency.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ty::detail {

struct JobPool;

enum JobStatus : int { kWaiting = 0, kRunning = 1, kDone = 2 };

struct JobState {
    std::atomic<int> status{kWaiting};
    // Unfinished dependencies, plus one held by the scheduler until linking is over.
    std::atomic<int> pendingDeps{1};
    JobPool* pool = nullptr;   // null for combined handles
    std::function<void()> fn;  // touched only by the thread that claimed the job

    std::mutex mutex;
    // Guarded by mutex. Once closed (the job's work is over) nothing links to the job
    // any more, and both lists are empty.
    bool closed = false;
    std::vector<std::shared_ptr<JobState>> deps;
    std::vector<std::shared_ptr<JobState>> continuations;

    bool IsDone() const { return status.load(std::memory_order_acquire) == kDone; }
};

// Claims and runs a job whose dependencies have all finished. False when another
// thread claimed it first (it is running or done).
bool TryRun(const std::shared_ptr<JobState>& job);
// Blocks until a job that somebody else claimed has finished.
void WaitUntilDone(JobState& job);
// Records `deps` on `job`, then releases the scheduler's hold; pushes the job when
// nothing is left to wait for.
void LinkAndRelease(const std::shared_ptr<JobState>& job,
                    std::vector<std::shared_ptr<JobState>> deps);

struct JobPool {
    explicit JobPool(int workerCount);
    ~JobPool();

    // Queues a job that is ready to run; `fromOtherThread` when the pusher is not the
    // pool's owner (it finished a dependency).
    void Push(std::shared_ptr<JobState> job, bool fromOtherThread);
    void OnJobFinished();
    void WorkerLoop(int index);

    std::mutex mutex;
    std::condition_variable wake;     // idle workers
    std::condition_variable drained;  // the destructor, waiting for the last job
    std::deque<std::shared_ptr<JobState>> queue;
    int sleeping = 0;     // workers inside wake.wait
    bool waking = false;  // a notify is out and no worker has woken since
    bool stopping = false;
    std::atomic<bool> draining{false};
    std::atomic<int> outstanding{0};          // scheduled here and not yet finished
    std::atomic<int64_t> busyNanoseconds{0};  // run time of every job run so far
    std::vector<std::thread> workers;
};

}  // namespace ty::detail
