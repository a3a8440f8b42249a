#pragma once
// The "timing" object of a run's report: for each timed series its mean,
// median, 99th percentile and maximum in milliseconds.
#include <nlohmann/json_fwd.hpp>

namespace ty {
class FrameStats;
}

namespace ty::app {

nlohmann::ordered_json TimingJson(const FrameStats& stats);

}  // namespace ty::app
