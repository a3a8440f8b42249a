#pragma once
// A handle to scheduled work (one job, a parallel-for, or a combination of
// handles). Copies share the same job; the job's memory lives until the last
// copy and the pool are done with it.
#include <memory>
#include <span>

namespace ty {

namespace detail {
struct JobState;
}

class JobHandle {
public:
    // An empty handle: valid for nothing, always complete.
    JobHandle() = default;

    // Never blocks and never runs the job. Once true, the job's writes are visible.
    bool IsCompleted() const;
    // Returns when the job and everything it depends on have finished, running on the
    // calling thread whatever no worker has started yet. Safe to call from inside a job.
    void Complete() const;
    bool IsValid() const { return state_ != nullptr; }

private:
    friend class JobSystem;
    friend JobHandle CombineDependencies(std::span<const JobHandle> handles);
    explicit JobHandle(std::shared_ptr<detail::JobState> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::JobState> state_;
};

// Completes when every handle in `handles` has; empty handles are ignored.
JobHandle CombineDependencies(std::span<const JobHandle> handles);
JobHandle CombineDependencies(const JobHandle& a, const JobHandle& b);

}  // namespace ty
