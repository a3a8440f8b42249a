#pragma once
// The script actions a run has done, for its report: every one counted, only the
// last few kept whole, so an hour-long scripted run holds as much as a short one.
#include <cstddef>
#include <deque>
#include <nlohmann/json.hpp>

namespace ty::app {

// How many of the newest actions and log lines a run's report keeps.
inline constexpr size_t kReportKeepLast = 300;

class ActionLedger {
public:
    explicit ActionLedger(size_t keepLast = kReportKeepLast) : keepLast_(keepLast) {}

    // One action done; `entry` has its "ok" field.
    void Add(nlohmann::ordered_json entry);

    size_t count() const { return count_; }
    size_t failures() const { return failures_; }
    // The kept actions, oldest first.
    nlohmann::ordered_json KeptJson() const;

private:
    size_t keepLast_;
    size_t count_ = 0;
    size_t failures_ = 0;
    std::deque<nlohmann::ordered_json> kept_;
};

}  // namespace ty::app
