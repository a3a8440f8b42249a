#include "game/editor/EditHistory.h"

namespace ty {

void EditHistory::Push(EditStep step) {
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(cursor_), steps_.end());
    steps_.push_back(std::move(step));
    while (steps_.size() > maxDepth_) steps_.pop_front();
    cursor_ = steps_.size();
}

const EditStep* EditHistory::StepBack() {
    if (!CanUndo()) return nullptr;
    return &steps_[--cursor_];
}

const EditStep* EditHistory::StepForward() {
    if (!CanRedo()) return nullptr;
    return &steps_[cursor_++];
}

void EditHistory::Clear() {
    steps_.clear();
    cursor_ = 0;
}

}  // namespace ty
