#include "game/replay/ScorePopups.h"

namespace ty::replay {

std::vector<ScorePopup> ScorePopupsAt(const Recording& r, uint32_t shown, float seconds,
                                      size_t most, const PartNamer& partName) {
    std::vector<ScorePopup> out;
    const auto window = static_cast<uint32_t>(seconds / r.fixedDeltaTime);
    // Frame f's events are applied once `shown` passes f.
    for (auto it = r.events.rbegin(); it != r.events.rend() && out.size() < most; ++it) {
        if (it->frame >= shown) continue;
        if (it->frame + window < shown) break;
        if (it->kind != EventKind::Score || it->a <= 0) continue;
        ScorePopup p{it->a, {}, it->frame};
        switch (it->score.kind) {
            case ScoreKind::BoneCrack:
                p.label =
                    partName ? partName(it->score.part) : "part " + std::to_string(it->score.part);
                break;
            case ScoreKind::Tumble:
            case ScoreKind::Distance:
                p.label = ScoreKindName(it->score.kind);
                break;
            default:
                break;
        }
        out.push_back(std::move(p));
    }
    return out;
}

std::string ScorePopupText(const std::vector<ScorePopup>& popups) {
    std::string text;
    for (const ScorePopup& p : popups) {
        if (!text.empty()) text += '\n';
        text += "+" + std::to_string(p.points);
        if (!p.label.empty()) text += "  " + p.label;
    }
    return text;
}

}  // namespace ty::replay
