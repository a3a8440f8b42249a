#include "content/ScoreReport.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/flow/ScoreBreakdownPanel.h"

namespace ty::content {

nlohmann::ordered_json ScoreBreakdownJson(std::span<const ScoreItem> items,
                                          const RagdollController* ragdoll) {
    const ScoreBreakdown b = BreakDown(items);
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const ScoreLine& l : b.lines) {
        nlohmann::ordered_json j;
        j["kind"] = ScoreKindName(l.kind);
        if (l.kind == ScoreKind::BoneCrack) {
            j["part"] = l.part;
            j["partName"] = ScorePartName(ragdoll, l.part);
            // Centimetre steps: the recording keeps the speed as a float, the report need not.
            j["speed"] = std::round(l.speed * 100.0f) / 100.0f;
        } else {
            j["count"] = l.count;
        }
        j["points"] = l.points;
        lines.push_back(std::move(j));
    }
    return {{"lines", std::move(lines)}, {"total", b.total}};
}

}  // namespace ty::content
