#pragma once
// The editor's side of the spin wheel: marks the shop slots of current wins
// free for the day. Slots never go back to paid within the scene; the flags
// are rebuilt when the editor scene loads again. One per editor scene.
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"

namespace ty {

class Slot;

class SlotsRewardController : public Behaviour<SlotsRewardController> {
public:
    static inline SceneSingleton<SlotsRewardController> instance;

    // The slots a win can free.
    std::vector<Ref<Slot>> _SlotsObjects;

    void Awake() override { instance.Claim(*this); }
    // Applies the wins of earlier runs.
    void Start() override;
    void VisitRefs(RefRemapper& r) override;

    void SetSlotsWining(const std::vector<int>& winningIDs);
    void CheckState() {}
};

}  // namespace ty
