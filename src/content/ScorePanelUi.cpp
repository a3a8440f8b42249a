#include "content/ScorePanelUi.h"

#include "content/UiKit.h"
#include "game/flow/ScoreBreakdownPanel.h"
#include "platform/core/Core.h"

namespace ty::content {

using namespace ui;
using namespace ui::palette;

void BuildScoreBreakdownPanel(Engine& e, GameObject* parent) {
    GameObject* holder = Fill(e, "ScoreBreakdown", parent);
    auto* view = holder->AddComponent<ScoreBreakdownPanel>();
    // Right of centre, below the score line: the ragdoll stays in view on the left.
    GameObject* panel = Rect(e, "PanelScoreBreakdown", holder, {1, 1}, {760, 620}, {-420, -480});
    PanelLook(panel, kPanel, 30);
    Text* title = Label(e, "BreakdownTitle", panel, "WHERE THE POINTS CAME FROM", 34, {0.5f, 1},
                        {700, 60}, {0, -45});
    title->color = kYellow;
    Text* lines = Label(e, "BreakdownLines", panel, "", 28, {0.5f, 1}, {700, 520}, {0, -345});
    lines->alignment = TextAnchor::UpperLeft;
    view->panel = Ref<GameObject>(panel);
    view->lines = Ref<Text>(lines);
    panel->SetActive(false);
}

}  // namespace ty::content
