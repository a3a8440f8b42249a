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
    // Bottom centre: clear of the side buttons, the score line and the end marker's label.
    GameObject* panel = Rect(e, "PanelScoreBreakdown", holder, {0.5f, 0}, {900, 400}, {0, 330});
    PanelLook(panel, kPanel, 30);
    Text* title = Label(e, "BreakdownTitle", panel, "WHERE THE POINTS CAME FROM", 34, {0.5f, 1},
                        {840, 56}, {0, -40});
    title->color = kYellow;
    Text* lines = Label(e, "BreakdownLines", panel, "", 28, {0.5f, 1}, {840, 320}, {0, -230});
    lines->alignment = TextAnchor::UpperLeft;
    view->lineRoom = 320;
    view->panel = Ref<GameObject>(panel);
    view->lines = Ref<Text>(lines);
    panel->SetActive(false);
}

}  // namespace ty::content
