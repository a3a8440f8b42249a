#pragma once
// The JSON report of a run. Subsystems add their own fields through
// ReportFields so the runner needs no knowledge of them.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace ty {
class Engine;
}

namespace ty::app {

using ReportField = std::function<void(Engine&, nlohmann::ordered_json&)>;

// Fields added after the basic ones, in registration order.
std::vector<ReportField>& ReportFields();

}  // namespace ty::app
