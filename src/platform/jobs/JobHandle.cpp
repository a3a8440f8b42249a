/*
 * Finishes jobs by helping with them: Complete walks the dependency graph from the handle's job,
 * claims what nobody has started through TryRun, and blocks only on jobs that others have claimed.
 * CombineDependencies folds several handles into one and links a new JobState only when more than
 * one is still pending.
 */
#include "platform/jobs/JobHandle.h"

#include <vector>

#include "platform/jobs/JobInternal.h"

namespace ty {

using detail::JobState;

bool JobHandle::IsCompleted() const { return !state_ || state_->IsDone(); }

void JobHandle::Complete() const {
    if (IsCompleted()) return;
    // Depth-first over the dependency graph with an explicit stack: chains of
    // thousands of jobs must not overflow the caller's stack.
    struct Frame {
        explicit Frame(std::shared_ptr<JobState> j) : job(std::move(j)) {}
        std::shared_ptr<JobState> job;
        std::vector<std::shared_ptr<JobState>> deps;
        size_t next = 0;
        bool loaded = false;
        std::vector<std::shared_ptr<JobState>> running;  // claimed by others; waited for last
    };
    std::vector<Frame> stack;
    stack.emplace_back(state_);
    while (!stack.empty()) {
        Frame& top = stack.back();
        // A job may have finished since it was pushed, for instance when a worker took it.
        if (top.job->IsDone()) {
            stack.pop_back();
            continue;
        }
        if (!top.loaded) {
            // Finishing a job empties its deps under this mutex, so the list is copied under it
            // too; the copy also keeps the dependencies alive.
            std::lock_guard lock(top.job->mutex);
            top.deps = top.job->deps;
            top.loaded = true;
        }
        // Run every unstarted dependency here before waiting on the ones in flight.
        std::shared_ptr<JobState> descend;
        while (top.next < top.deps.size()) {
            const auto& dep = top.deps[top.next++];
            const int status = dep->status.load(std::memory_order_acquire);
            if (status == detail::kDone) continue;
            if (status == detail::kRunning) {
                top.running.push_back(dep);
                continue;
            }
            descend = dep;
            break;
        }
        if (descend) {
            stack.emplace_back(std::move(descend));  // invalidates `top`
            continue;
        }
        // By now each dependency is done or in this list, so after these waits the job meets
        // TryRun's precondition. A false result means another thread claimed it first.
        for (const auto& dep : top.running) detail::WaitUntilDone(*dep);
        if (!detail::TryRun(top.job)) detail::WaitUntilDone(*top.job);
        stack.pop_back();
    }
}

JobHandle CombineDependencies(std::span<const JobHandle> handles) {
    const JobHandle* any = nullptr;
    int valid = 0;
    std::vector<std::shared_ptr<JobState>> pending;
    for (const JobHandle& h : handles) {
        if (!h.state_) continue;
        ++valid;
        any = &h;
        if (!h.state_->IsDone()) pending.push_back(h.state_);
    }
    if (valid == 0) return {};
    // No new job is needed: either there is one valid handle, or all are done and any of them will
    // do.
    if (valid == 1 || pending.empty()) return *any;
    if (pending.size() == 1) return JobHandle(std::move(pending[0]));
    auto combined = std::make_shared<JobState>();
    detail::LinkAndRelease(combined, std::move(pending));
    return JobHandle(std::move(combined));
}

JobHandle CombineDependencies(const JobHandle& a, const JobHandle& b) {
    const JobHandle both[] = {a, b};
    return CombineDependencies(both);
}

}  // namespace ty
