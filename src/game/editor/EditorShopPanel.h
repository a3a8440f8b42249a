#pragma once
// The editor shop's tabs: one highlight and one page per tab, in the same
// order; choosing a tab shows its highlight and page only.
#include <vector>

#include "platform/core/Core.h"

namespace ty {

class EditorShopPanel : public Behaviour<EditorShopPanel> {
public:
    std::vector<Ref<GameObject>> btnActive;
    std::vector<Ref<GameObject>> panelActive;
    int shownTab = 0;  // what ActivePanel last showed

    void VisitRefs(RefRemapper& r) override;

    // Pages beyond the highlights' count are left alone; an id outside them shows none.
    void ActivePanel(int id);
};

}  // namespace ty
