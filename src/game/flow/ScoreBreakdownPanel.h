#pragma once
// The end-of-run panel that says where the points came from: each bone crack
// with its part and impact speed, the tumble points, the distance bonus and
// the double-score bonus, with the total. Shown from the end marker until the
// state changes; it reads the game manager's score ledger. Main thread only.
#include <string>

#include "game/flow/ScoreLedger.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace ty {

class RagdollController;

// The body part's object name on `ragdoll`, else "part N".
std::string ScorePartName(const RagdollController* ragdoll, int part);

// The panel's lines, one per breakdown line, then the total.
std::string ScoreBreakdownText(const ScoreBreakdown& b, const RagdollController* ragdoll);

class ScoreBreakdownPanel : public Behaviour<ScoreBreakdownPanel> {
public:
    Ref<GameObject> panel;
    Ref<Text> lines;
    // Height of the lines' box in canvas units: a long run's lines shrink to fit it.
    float lineRoom = 320.0f;
    float maxFontSize = 28.0f;

    void Update() override;
    void VisitRefs(RefRemapper& r) override {
        r(panel);
        r(lines);
    }

private:
    size_t shownItems_ = SIZE_MAX;
    int shownScore_ = 0;
};

}  // namespace ty
