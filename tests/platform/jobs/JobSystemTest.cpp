#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/jobs/JobSystem.h"

namespace ty {
namespace {

using namespace std::chrono_literals;

// Parks `n` jobs on the pool's workers until Open(); Wait() returns once all n are parked.
class WorkerBlocker {
public:
    // Returns only when every job has started, so n must not exceed the number of free workers; a
    // job left in the queue would never count the latch down and the wait would not end.
    WorkerBlocker(JobSystem& jobs, int n) : started_(n) {
        for (int i = 0; i < n; ++i) {
            handles_.push_back(jobs.Schedule([this] {
                started_.count_down();
                release_.wait();
            }));
        }
        started_.wait();
    }
    // The jobs capture this, so they have to finish before the members they use are destroyed.
    ~WorkerBlocker() { Open(); }
    // May be called more than once: the flag guards set_value, which throws on a second call.
    // Completing the handles afterwards ensures that no job is still inside release_.wait() on
    // return.
    void Open() {
        if (!opened_) {
            opened_ = true;
            gate_.set_value();
        }
        for (auto& h : handles_) h.Complete();
    }

private:
    std::latch started_;
    std::promise<void> gate_;
    // Built from gate_, so it must stay declared after it; members are initialised in declaration
    // order.
    std::shared_future<void> release_ = gate_.get_future().share();
    std::vector<JobHandle> handles_;
    bool opened_ = false;
};

// Asks IsCompleted() on another thread so that a blocking implementation fails the
// test instead of hanging it.
bool IsCompletedWithin(const JobHandle& h, std::chrono::milliseconds limit, bool* answer) {
    auto f = std::async(std::launch::async, [h] { return h.IsCompleted(); });
    if (f.wait_for(limit) != std::future_status::ready) return false;
    *answer = f.get();
    return true;
}

// Calls Complete() on a fresh thread and returns that thread's id, or nothing when Complete()
// has not returned within `limit` (as a Complete that only waits would hang on an unstarted
// job that no worker can take).
std::optional<std::thread::id> CompleteOnNewThread(const JobHandle& h,
                                                   std::chrono::milliseconds limit) {
    // Shared between this function and the thread, because a detached thread can still set the
    // value after this function has returned.
    auto done = std::make_shared<std::promise<std::thread::id>>();
    std::future<std::thread::id> id = done->get_future();
    std::thread t([h, done] {
        h.Complete();
        done->set_value(std::this_thread::get_id());
    });
    if (id.wait_for(limit) != std::future_status::ready) {
        // A joinable std::thread ends the program when destroyed, and joining here would wait for
        // the very call that is stuck.
        t.detach();
        return std::nullopt;
    }
    t.join();
    return id.get();
}

TEST(JobHandle, DefaultHandleIsCompleteAndInvalid) {
    JobHandle h;
    EXPECT_FALSE(h.IsValid());
    EXPECT_TRUE(h.IsCompleted());
    // Completing a default handle must simply return, as there is no job behind it.
    h.Complete();
    EXPECT_TRUE(CombineDependencies(JobHandle{}, JobHandle{}).IsCompleted());
    EXPECT_FALSE(CombineDependencies(std::span<const JobHandle>{}).IsValid());
}

TEST(JobSystem, ZeroWorkersRunJobOnceOnTheCompletingThread) {
    JobSystem jobs(0);
    EXPECT_EQ(jobs.WorkerCount(), 0);
    int runs = 0;
    std::thread::id ranOn;
    JobHandle h = jobs.Schedule([&] {
        ++runs;
        ranOn = std::this_thread::get_id();
    });
    EXPECT_TRUE(h.IsValid());
    // Leaves time for a stray thread to pick the job up; with no workers it must still be
    // unstarted afterwards.
    std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(h.IsCompleted());
    EXPECT_EQ(runs, 0) << "IsCompleted must not run the job";
    std::optional<std::thread::id> completer = CompleteOnNewThread(h, 2s);
    ASSERT_TRUE(completer) << "Complete did not run the unstarted job";
    EXPECT_TRUE(h.IsCompleted());
    EXPECT_EQ(runs, 1);
    // Reading ranOn without a lock is fine here: the completing thread was joined inside
    // CompleteOnNewThread.
    EXPECT_EQ(ranOn, *completer);
    // Copies refer to the same job, so completing through either one must not run it a second
    // time.
    JobHandle copy = h;
    copy.Complete();
    h.Complete();
    EXPECT_EQ(runs, 1);
}

TEST(JobSystem, CompleteClaimsAJobNoBusyWorkerHasStarted) {
    JobSystem jobs(2);
    std::atomic<int> runs{0};
    std::thread::id ranOn;
    // Declared after the pool, so it is destroyed first and frees the workers even when an
    // assertion leaves the test early; the pool's destructor would otherwise wait for parked jobs.
    WorkerBlocker blocker(jobs, 2);
    JobHandle h = jobs.Schedule([&] {
        ranOn = std::this_thread::get_id();
        runs.fetch_add(1);
    });
    bool completed = true;
    ASSERT_TRUE(IsCompletedWithin(h, 2s, &completed)) << "IsCompleted blocked";
    EXPECT_FALSE(completed);
    std::optional<std::thread::id> completer = CompleteOnNewThread(h, 2s);
    ASSERT_TRUE(completer) << "Complete waited for busy workers instead of running the job";
    EXPECT_TRUE(h.IsCompleted());
    EXPECT_EQ(ranOn, *completer);
    blocker.Open();
    EXPECT_EQ(runs.load(), 1) << "a freed worker must not run the claimed job again";
}

TEST(JobSystem, CompleteWaitsForAJobAWorkerIsRunning) {
    JobSystem jobs(1);
    std::promise<void> gate;
    std::shared_future<void> release = gate.get_future().share();
    std::latch started(1);
    std::atomic<bool> finished{false};
    JobHandle h = jobs.Schedule([&] {
        started.count_down();
        release.wait();
        // Keeps the job running for a while after the gate opens, so a Complete that returned on
        // release and not on the end of the job would see finished still false.
        std::this_thread::sleep_for(10ms);
        finished = true;
    });
    // From here the job is known to be on the worker, so Complete can't claim it and has to wait.
    started.wait();

    bool completed = true;
    ASSERT_TRUE(IsCompletedWithin(h, 2s, &completed)) << "IsCompleted blocked on a running job";
    EXPECT_FALSE(completed);

    std::atomic<bool> returned{false};
    std::thread waiter([&] {
        h.Complete();
        EXPECT_TRUE(finished.load()) << "Complete returned before the job finished";
        returned = true;
    });
    // Gives the waiter time to enter Complete; it must still be blocked there, as the gate is
    // closed.
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(returned.load());
    gate.set_value();
    waiter.join();
    EXPECT_TRUE(returned.load());
    EXPECT_TRUE(h.IsCompleted());
}

// The parameter is the number of workers in the pool.
class JobSystemWorkers : public testing::TestWithParam<int> {};

TEST_P(JobSystemWorkers, DependentJobsRunInOrder) {
    JobSystem jobs(GetParam());
    std::mutex m;
    std::vector<int> order;
    auto record = [&](int id, std::chrono::milliseconds delay) {
        return [&, id, delay] {
            std::this_thread::sleep_for(delay);
            std::lock_guard lock(m);
            order.push_back(id);
        };
    };
    // The first job is the slow one, so running the jobs without regard to dependencies would tend
    // to record 2 or 3 before 1. Only c is completed, which must pull in b and a.
    JobHandle a = jobs.Schedule(record(1, 20ms));
    JobHandle b = jobs.Schedule(record(2, 0ms), a);
    JobHandle c = jobs.Schedule(record(3, 0ms), b);
    c.Complete();
    EXPECT_TRUE(a.IsCompleted());
    EXPECT_TRUE(b.IsCompleted());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_P(JobSystemWorkers, JobOnCombinedHandleRunsAfterAllOfThem) {
    JobSystem jobs(GetParam());
    std::atomic<int> before{0};
    // A plain int is enough: one job writes it, and it is read only after Complete.
    int seenByLast = -1;
    std::vector<JobHandle> inputs;
    for (int i = 0; i < 5; ++i) {
        inputs.push_back(jobs.Schedule([&, i] {
            // Delays of 0, 2, 4, 6 and 8 ms spread the finishes out, so a job released after the
            // first input would count fewer than five.
            std::this_thread::sleep_for(std::chrono::milliseconds(2 * i));
            before.fetch_add(1);
        }));
    }
    JobHandle all = CombineDependencies(inputs);
    JobHandle last = jobs.Schedule([&] { seenByLast = before.load(); }, all);
    last.Complete();
    EXPECT_EQ(seenByLast, 5);
    EXPECT_TRUE(all.IsCompleted());
    for (const auto& h : inputs) EXPECT_TRUE(h.IsCompleted());
}

TEST_P(JobSystemWorkers, LongChainCompletesFromItsEnd) {
    // Deep enough to overflow the stack if Complete recursed per dependency.
    JobSystem jobs(GetParam());
    constexpr int kLength = 50000;
    std::vector<int> order;
    order.reserve(kLength);
    JobHandle h;
    // Each handle replaces the previous one, so the test keeps only the end of the chain. The
    // vector has no lock: the dependencies alone keep two jobs from appending at once.
    for (int i = 0; i < kLength; ++i) h = jobs.Schedule([&order, i] { order.push_back(i); }, h);
    h.Complete();
    ASSERT_EQ(order.size(), size_t{kLength});
    for (int i = 0; i < kLength; ++i) ASSERT_EQ(order[i], i);
}

TEST_P(JobSystemWorkers, DestructorRunsPendingJobs) {
    // Both counters are declared outside the inner scope because jobs may still run inside the
    // pool's destructor.
    std::atomic<int> runs{0};
    int afterDependency = 0;
    {
        JobSystem jobs(GetParam());
        JobHandle first;
        for (int i = 0; i < 100; ++i) {
            // Overwritten on each pass, so the job after the loop depends on the last of the
            // hundred only. The others may still be pending when it runs, hence the check for at
            // least 1 and not for 100.
            first = jobs.Schedule([&] { runs.fetch_add(1); });
        }
        jobs.Schedule([&] { afterDependency = runs.load(); }, first);
    }
    EXPECT_EQ(runs.load(), 100);
    EXPECT_GE(afterDependency, 1);
}

struct ParallelForCase {
    int count;
    int batch;
};

TEST_P(JobSystemWorkers, ParallelForVisitsEveryIndexOnce) {
    // Covers an empty loop, a batch larger than the count, an exact fit, and leftovers: 65 by 64
    // leaves one index, and 1000 by 7 is 142 full batches plus six indices.
    const ParallelForCase cases[] = {{0, 1},   {1, 1},    {1, 64},   {5, 64},     {64, 64},
                                     {65, 64}, {1000, 7}, {1000, 1}, {997, 1000}, {4096, 3}};
    JobSystem jobs(GetParam());
    for (const auto& c : cases) {
        std::vector<std::atomic<int>> hits(c.count);
        JobHandle h = jobs.ScheduleParallelFor(c.count, c.batch, [&](int i) {
            EXPECT_TRUE(i >= 0 && i < c.count) << i;
            hits[i].fetch_add(1);
        });
        // Must come before hits goes out of scope, since the loop body holds a reference to it.
        h.Complete();
        for (int i = 0; i < c.count; ++i) {
            ASSERT_EQ(hits[i].load(), 1)
                << "count " << c.count << " batch " << c.batch << " i " << i;
        }
    }
}

TEST_P(JobSystemWorkers, ParallelForWaitsForItsDependency) {
    JobSystem jobs(GetParam());
    std::atomic<bool> ready{false};
    std::atomic<int> early{0};
    JobHandle dep = jobs.Schedule([&] {
        std::this_thread::sleep_for(10ms);
        ready = true;
    });
    JobHandle h = jobs.ScheduleParallelFor(
        100, 8,
        [&](int) {
            // Counts indices that ran before the dependency had finished; a single one makes the
            // test fail.
            if (!ready.load()) early.fetch_add(1);
        },
        dep);
    h.Complete();
    EXPECT_TRUE(dep.IsCompleted());
    EXPECT_EQ(early.load(), 0);
    // An empty loop is just its dependency.
    EXPECT_FALSE(jobs.ScheduleParallelFor(0, 4, [](int) {}).IsValid());
}

INSTANTIATE_TEST_SUITE_P(Workers, JobSystemWorkers, testing::Values(0, 1, 4),
                         [](const testing::TestParamInfo<int>& info) {
                             // Gives names such as "4Workers"; test names may contain only
                             // letters, digits and underscores.
                             return std::to_string(info.param) + "Workers";
                         });

TEST(JobSystem, ManyThreadsScheduleAndCompleteConcurrently) {
    // Workers and several completing threads race to claim the same jobs; each must run once.
    JobSystem jobs(4);
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2500;
    std::vector<std::atomic<int>> runs(kThreads * kPerThread);
    // Each thread touches only its own inner list and the outer vector never changes size, so the
    // lists need no lock.
    std::vector<std::vector<JobHandle>> handles(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                const int id = t * kPerThread + i;
                // Every third job depends on the one its thread scheduled just before, mixing
                // short chains with independent jobs.
                JobHandle dep = i > 0 && i % 3 == 0 ? handles[t].back() : JobHandle{};
                handles[t].push_back(jobs.Schedule([&runs, id] { runs[id].fetch_add(1); }, dep));
                // Completes a job from halfway back, for instance job 7 when i is 14, which a
                // worker may have finished, be running or not have started.
                if (i % 7 == 0) handles[t][i / 2].Complete();
            }
        });
    }
    for (auto& th : threads) th.join();
    // Most handles were never completed by their own thread, so this ensures that every job has
    // ended before the counters are read.
    for (auto& list : handles) {
        for (auto& h : list) h.Complete();
    }
    for (int id = 0; id < kThreads * kPerThread; ++id) ASSERT_EQ(runs[id].load(), 1) << id;
}

TEST(JobSystem, RacingCompletersRunEachJobOnce) {
    // Three completing threads released together and the workers all reach for the same
    // fresh jobs; whoever loses a claim must wait, not run the job again.
    JobSystem jobs(3);
    constexpr int kCompleters = 3;
    constexpr int kJobs = 500;
    for (int round = 0; round < 20; ++round) {
        std::vector<std::atomic<int>> runs(kJobs);
        std::vector<JobHandle> handles;
        for (int i = 0; i < kJobs; ++i) {
            handles.push_back(jobs.Schedule([&runs, i] { runs[i].fetch_add(1); }));
        }
        // Holds the completers until all three exist, so they walk the same list of handles at the
        // same time.
        std::latch go(kCompleters);
        std::vector<std::thread> completers;
        for (int t = 0; t < kCompleters; ++t) {
            completers.emplace_back([&] {
                go.arrive_and_wait();
                for (auto& h : handles) h.Complete();
            });
        }
        for (auto& th : completers) th.join();
        for (int i = 0; i < kJobs; ++i)
            ASSERT_EQ(runs[i].load(), 1) << "round " << round << " job " << i;
    }
}

TEST(JobSystem, JobMayCompleteAnotherJobOnASingleWorker) {
    JobSystem jobs(1);
    int inner = 0;
    JobHandle outer = jobs.Schedule([&] {
        JobHandle h = jobs.Schedule([&] { inner = 7; });
        h.Complete();  // the only worker is this one: must run inline, not deadlock
    });
    outer.Complete();
    EXPECT_EQ(inner, 7);
}

TEST(JobSystem, DependencyOnAnotherPoolsJob) {
    // The dependency belongs to a pool with workers and the dependent job to one without, so
    // Complete must wait for the first pool's job and then run the second here.
    JobSystem busy(2);
    JobSystem idle(0);
    std::atomic<int> step{0};
    JobHandle first = busy.Schedule([&] {
        std::this_thread::sleep_for(10ms);
        step = 1;
    });
    int seen = -1;
    JobHandle second = idle.Schedule([&] { seen = step.load(); }, first);
    second.Complete();
    EXPECT_EQ(seen, 1);
}

TEST(JobSystem, AnEnginesPoolIsMadeOnceWithTheDefaultWorkers) {
    Engine engine;
    JobSystem& jobs = JobSystem::Of(engine);
    EXPECT_EQ(&jobs, &JobSystem::Of(engine));
    EXPECT_EQ(jobs.WorkerCount(), JobSystem::DefaultWorkerCount());
    EXPECT_GE(jobs.WorkerCount(), 1);
    EXPECT_FALSE(jobs.RunInline());
    std::atomic<int> sum{0};
    jobs.ScheduleParallelFor(100, 10, [&](int i) { sum.fetch_add(i); }).Complete();
    EXPECT_EQ(sum.load(), 4950);
}

// An inline Schedule finishes before it returns and hands back an empty handle;
// a pooled one hands back the job.
TEST(JobSystem, TwoEnginesKeepTheirOwnPoolsAndInlineFlags) {
    Engine inlineEngine, pooledEngine;
    JobSystem::Configure(inlineEngine, {.workerCount = 0, .runInline = true});
    JobSystem::Configure(pooledEngine, {.workerCount = 2, .runInline = false});
    JobSystem& a = JobSystem::Of(inlineEngine);
    JobSystem& b = JobSystem::Of(pooledEngine);
    ASSERT_NE(&a, &b);
    EXPECT_EQ(a.WorkerCount(), 0);  // nothing would ever reach a worker
    EXPECT_EQ(b.WorkerCount(), 2);

    auto schedulesInline = [](JobSystem& jobs) {
        bool ran = false;
        JobHandle h = jobs.Schedule([&] { ran = true; });
        const bool wasInline = ran && !h.IsValid();
        h.Complete();
        return wasInline;
    };
    EXPECT_TRUE(schedulesInline(a));
    EXPECT_FALSE(schedulesInline(b));

    // Switching one engine's pool leaves the other as it was.
    b.SetRunInline(true);
    EXPECT_TRUE(schedulesInline(b));
    a.SetRunInline(false);
    EXPECT_FALSE(schedulesInline(a));
    EXPECT_TRUE(schedulesInline(b));
    // Time run on one pool is not counted on the other.
    const int64_t before = a.BusyNanoseconds();
    b.Schedule([] { std::this_thread::sleep_for(2ms); });
    EXPECT_EQ(a.BusyNanoseconds(), before);
    EXPECT_GT(b.BusyNanoseconds(), 0);
}

TEST(JobSystemDeathTest, MisuseIsCaught) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    JobSystem jobs(0);
    EXPECT_DEATH(jobs.ScheduleParallelFor(10, 0, [](int) {}), "batchSize >= 1");
    EXPECT_DEATH(jobs.Schedule(std::function<void()>{}), "callable");
    Engine engine;
    JobSystem::Of(engine);
    EXPECT_DEATH(JobSystem::Configure(engine, {}), "before the engine's first");
}

}  // namespace
}  // namespace ty
