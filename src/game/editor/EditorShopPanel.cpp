#include "game/editor/EditorShopPanel.h"

namespace ty {

void EditorShopPanel::VisitRefs(RefRemapper& r) {
    for (auto& b : btnActive) r(b);
    for (auto& p : panelActive) r(p);
}

void EditorShopPanel::ActivePanel(int id) {
    for (size_t i = 0; i < btnActive.size(); ++i) {
        bool shown = static_cast<int>(i) == id;
        if (btnActive[i]) btnActive[i]->SetActive(shown);
        if (i < panelActive.size() && panelActive[i]) panelActive[i]->SetActive(shown);
    }
    shownTab = id;
}

}  // namespace ty
