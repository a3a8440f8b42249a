#include "game/progression/SlotsRewardController.h"

#include <algorithm>

#include "game/editor/EditorStateUI.h"
#include "game/editor/Slot.h"
#include "game/progression/SpinWheelController.h"

namespace ty {

void SlotsRewardController::Start() {
    if (SpinWheelController* wheel = SpinWheelController::instance.get()) wheel->CheckStateWinsID();
}

void SlotsRewardController::VisitRefs(RefRemapper& r) {
    for (auto& s : _SlotsObjects) r(s);
}

void SlotsRewardController::SetSlotsWining(const std::vector<int>& ids) {
    for (const Ref<Slot>& ref : _SlotsObjects) {
        Slot* s = ref.get();
        if (!s || std::find(ids.begin(), ids.end(), s->objectID) == ids.end()) continue;
        s->isFreeDaily = true;
        s->CheckState();
    }
}

}  // namespace ty
