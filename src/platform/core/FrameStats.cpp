#include "platform/core/FrameStats.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace ty {
namespace {

thread_local int64_t t_jobNanoseconds = 0;

constexpr double kNanosecondsPerMillisecond = 1e6;

// Nearest rank: the smallest sample with at least `fraction` of all samples at or below it.
double Percentile(std::vector<float>& samples, double fraction) {
    const size_t n = samples.size();
    size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(n)));
    rank = std::clamp<size_t>(rank, 1, n);
    auto nth = samples.begin() + static_cast<std::ptrdiff_t>(rank - 1);
    std::nth_element(samples.begin(), nth, samples.end());
    return *nth;
}

}  // namespace

int64_t NowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t ThreadJobNanoseconds() { return t_jobNanoseconds; }
void AddThreadJobNanoseconds(int64_t nanoseconds) { t_jobNanoseconds += nanoseconds; }

void TimingSeries::Add(double milliseconds) {
    milliseconds = std::max(0.0, milliseconds);
    if (kept_.size() < kMaxKept) {
        kept_.push_back(static_cast<float>(milliseconds));
    } else {
        // Reservoir sampling: every sample so far is kept with the same chance, so
        // a periodic pattern (two steps every other frame) cannot bias the subset.
        pick_ ^= pick_ << 13;
        pick_ ^= pick_ >> 7;
        pick_ ^= pick_ << 17;
        const uint64_t slot = pick_ % static_cast<uint64_t>(count_ + 1);
        if (slot < kMaxKept) kept_[slot] = static_cast<float>(milliseconds);
    }
    ++count_;
    sum_ += milliseconds;
    max_ = std::max(max_, milliseconds);
}

void TimingSeries::CloseSample() {
    Add(static_cast<double>(openNanoseconds_) / kNanosecondsPerMillisecond);
    openNanoseconds_ = 0;
}

TimingSummary TimingSeries::Summary() const {
    TimingSummary s;
    if (count_ == 0) return s;
    std::vector<float> sorted = kept_;
    s.count = count_;
    s.mean = sum_ / static_cast<double>(count_);
    s.p50 = Percentile(sorted, 0.50);
    s.p99 = Percentile(sorted, 0.99);
    // The kept samples are floats: never let a rounded percentile pass the exact max.
    s.max = max_;
    s.p50 = std::min(s.p50, s.max);
    s.p99 = std::min(s.p99, s.max);
    return s;
}

void FrameStats::BeginFrame() {
    if (jobClock_ && jobBase_ < 0) jobBase_ = jobClock_();
}

void FrameStats::EndFrame(int64_t frameNanoseconds) {
    frame.Add(static_cast<double>(frameNanoseconds) / kNanosecondsPerMillisecond);
    voxelMain.CloseSample();
    if (jobClock_) {
        const int64_t now = jobClock_();
        jobs.Accumulate(now - jobBase_);
        jobBase_ = now;
    }
    jobs.CloseSample();
}

ScopedTiming::ScopedTiming(TimingSeries& series)
    : series_(series), outermost_(series.openScopes_++ == 0) {
    if (!outermost_) return;
    jobsAtStart_ = ThreadJobNanoseconds();
    start_ = NowNanoseconds();
}

ScopedTiming::~ScopedTiming() {
    --series_.openScopes_;
    if (!outermost_) return;
    const int64_t elapsed = NowNanoseconds() - start_ - (ThreadJobNanoseconds() - jobsAtStart_);
    if (series_.kind() == TimingSeries::Kind::PerFrame)
        series_.Accumulate(std::max<int64_t>(0, elapsed));
    else
        series_.Add(static_cast<double>(elapsed) / kNanosecondsPerMillisecond);
}

}  // namespace ty
