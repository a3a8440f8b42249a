#include "game/flow/ScoreBreakdownPanel.h"

#include <algorithm>
#include <cstdio>

#include "game/flow/GameManager.h"
#include "game/ragdoll/CharacterPart.h"
#include "game/ragdoll/RagdollController.h"

namespace ty {

std::string ScorePartName(const RagdollController* ragdoll, int part) {
    if (ragdoll)
        for (const auto& p : ragdoll->_CharacterParts)
            if (p && p->partId == part) return p->gameObject().name;
    return "part " + std::to_string(part);
}

std::string ScoreBreakdownText(const ScoreBreakdown& b, const RagdollController* ragdoll) {
    std::string out;
    char line[160];
    for (const ScoreLine& l : b.lines) {
        switch (l.kind) {
            case ScoreKind::BoneCrack:
                std::snprintf(line, sizeof line, "Bone crack: %s at %.1f m/s  +%d",
                              ScorePartName(ragdoll, l.part).c_str(), l.speed, l.points);
                break;
            case ScoreKind::Tumble:
                std::snprintf(line, sizeof line, "Tumbling (%d x 0.5 s)  +%d", l.count, l.points);
                break;
            case ScoreKind::Distance:
                std::snprintf(line, sizeof line, "Distance bonus  +%d", l.points);
                break;
            case ScoreKind::DoubleBonus:
                std::snprintf(line, sizeof line, "Double-score bonus  +%d", l.points);
                break;
            case ScoreKind::Other:
                std::snprintf(line, sizeof line, "Other  %+d", l.points);
                break;
        }
        out += line;
        out += '\n';
    }
    std::snprintf(line, sizeof line, "TOTAL  %d", b.total);
    return out + line;
}

void ScoreBreakdownPanel::Update() {
    const GameManager* gm = GameManager::instance.get();
    const bool show = gm && gm->_GameState == GameState::Ragdoll && gm->isFinalActivated;
    if (panel && panel->activeSelf() != show) panel->SetActive(show);
    if (!show) {
        shownItems_ = SIZE_MAX;
        return;
    }
    // Cracks after the end marker still score, so the panel follows the ledger.
    if (gm->scoreLedger.size() == shownItems_ && gm->scoreCount == shownScore_) return;
    shownItems_ = gm->scoreLedger.size();
    shownScore_ = gm->scoreCount;
    if (!lines) return;
    const ScoreBreakdown b = BreakDown(gm->scoreLedger.items());
    lines->text = ScoreBreakdownText(b, gm->_playerRagdoll.get());
    const float rows = static_cast<float>(b.lines.size() + 1);
    lines->fontSize = std::min(maxFontSize, lineRoom / (rows * 1.2f));
}

}  // namespace ty
