#pragma once
// Where the time of a run goes: wall time per frame, per physics step, the
// voxel objects' main-thread work and worker job time, kept as samples so a
// report can give percentiles over the whole run.
//
// The engine owns one FrameStats and closes a frame's samples at the end of
// Engine::Frame. Stages time themselves with ScopedTiming. A stage's time
// leaves out jobs that ran on its thread meanwhile (a headless run executes
// jobs inline, inside Schedule), so job time is counted once, under `jobs`.
// Only clocks are read: timing never changes what a seeded run does.
// Main thread only, except ThreadJobNanoseconds and AddThreadJobNanoseconds.
#include <cstdint>
#include <functional>
#include <vector>

namespace ty {

// Milliseconds.
struct TimingSummary {
    double mean = 0.0;
    double p50 = 0.0;
    double p99 = 0.0;
    double max = 0.0;
    int64_t count = 0;
};

class TimingSeries {
public:
    // PerScope: every timed scope is one sample. PerFrame: scopes add up into
    // the frame's sample, which the engine closes once a frame (zero when idle).
    enum class Kind { PerScope, PerFrame };

    explicit TimingSeries(Kind kind = Kind::PerScope) : kind_(kind) {}

    Kind kind() const { return kind_; }
    void Add(double milliseconds);
    // PerFrame: adds to the open sample.
    void Accumulate(int64_t nanoseconds) { openNanoseconds_ += nanoseconds; }
    // PerFrame: adds the open sample and starts the next one.
    void CloseSample();
    // Nearest-rank percentiles; all zero without samples. Mean and max are exact;
    // past kMaxKept samples the percentiles come from a uniform random subset.
    TimingSummary Summary() const;
    int64_t count() const { return count_; }

    // Samples kept for percentiles; a 60 fps run reaches it after about 4.8 hours.
    static constexpr size_t kMaxKept = size_t{1} << 20;

private:
    friend class ScopedTiming;
    Kind kind_;
    std::vector<float> kept_;
    // Picks the subset once kept_ is full (its own generator: the game's random
    // sequence must not depend on timing).
    uint64_t pick_ = 0x9E3779B97F4A7C15ull;
    int64_t count_ = 0;
    double sum_ = 0.0;
    double max_ = 0.0;
    int64_t openNanoseconds_ = 0;
    int openScopes_ = 0;
};

class FrameStats {
public:
    TimingSeries frame{TimingSeries::Kind::PerScope};        // each Engine::Frame, wall clock
    TimingSeries physicsStep{TimingSeries::Kind::PerScope};  // each step with its callbacks
    TimingSeries voxelMain{TimingSeries::Kind::PerFrame};    // mesh and collider swaps, fragments
    TimingSeries jobs{TimingSeries::Kind::PerFrame};         // job run time finished in the frame

    // A running total of job nanoseconds (any thread), read once a frame for
    // `jobs`. Without one, `jobs` stays zero.
    void SetJobClock(std::function<int64_t()> clock) {
        jobClock_ = std::move(clock);
        jobBase_ = -1;
    }

    // Called by Engine::Frame.
    void BeginFrame();
    void EndFrame(int64_t frameNanoseconds);

private:
    std::function<int64_t()> jobClock_;
    int64_t jobBase_ = -1;  // the clock at the last EndFrame; -1 before the first frame
};

// Adds its lifetime, less jobs run on this thread meanwhile, to `series`.
// Nested scopes of one series count once, for the outermost.
class ScopedTiming {
public:
    explicit ScopedTiming(TimingSeries& series);
    ~ScopedTiming();
    ScopedTiming(const ScopedTiming&) = delete;
    ScopedTiming& operator=(const ScopedTiming&) = delete;

private:
    TimingSeries& series_;
    int64_t start_ = 0;
    int64_t jobsAtStart_ = 0;
    bool outermost_;
};

// Monotonic nanoseconds.
int64_t NowNanoseconds();
// Nanoseconds the calling thread has spent running jobs. The job system adds
// to it; a timing scope subtracts what it grew by.
int64_t ThreadJobNanoseconds();
void AddThreadJobNanoseconds(int64_t nanoseconds);

}  // namespace ty
