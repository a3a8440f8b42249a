#pragma once
// The score breakdown as report JSON, shared by the run's report and the
// replay's: {"lines":[{"kind","part","partName","speed","points"}…],"total"}.
#include <nlohmann/json_fwd.hpp>
#include <span>

#include "game/flow/ScoreLedger.h"

namespace ty {
class RagdollController;
}

namespace ty::content {

// `ragdoll` names the parts; without one they read "part N".
nlohmann::ordered_json ScoreBreakdownJson(std::span<const ScoreItem> items,
                                          const RagdollController* ragdoll);

}  // namespace ty::content
