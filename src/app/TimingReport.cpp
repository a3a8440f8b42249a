#include "app/TimingReport.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/FrameStats.h"

namespace ty::app {
namespace {

// To the microsecond: finer digits are clock noise.
double Milliseconds(double ms) { return std::round(ms * 1000.0) / 1000.0; }

nlohmann::ordered_json SeriesJson(const TimingSeries& series) {
    const TimingSummary s = series.Summary();
    nlohmann::ordered_json j;
    j["mean"] = Milliseconds(s.mean);
    j["p50"] = Milliseconds(s.p50);
    j["p99"] = Milliseconds(s.p99);
    j["max"] = Milliseconds(s.max);
    return j;
}

}  // namespace

nlohmann::ordered_json TimingJson(const FrameStats& stats) {
    nlohmann::ordered_json j;
    j["frame"] = SeriesJson(stats.frame);
    j["physicsStep"] = SeriesJson(stats.physicsStep);
    j["voxelMain"] = SeriesJson(stats.voxelMain);
    j["jobs"] = SeriesJson(stats.jobs);
    return j;
}

}  // namespace ty::app
