#pragma once
// The offer pop-up: six random shop items (two skins, two weapons, two cars),
// each for one rewarded advertisement, drawn afresh at every opening. The
// offers are copies of the shop's slots marked isOffer; a tab's first slot is
// never offered and a kind's two offers always differ. A kind with fewer than
// three slots offers what it has past the first (a warning says so), so an
// opening always finishes. Reached through UIController's offer panel or
// `instance`. Main thread only.
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"
#include "platform/ui/Canvas.h"

namespace ty {

class PanelShop;
class SlotItem;

class PanelOffer : public Behaviour<PanelOffer> {
public:
    static inline SceneSingleton<PanelOffer> instance;
    static constexpr int kPerKind = 2;
    static constexpr float kSlotSize = 200.0f;

    Ref<CanvasGroup> _Group;
    Ref<GameObject> content;
    std::vector<int> idsSkin;
    std::vector<int> idsWeapon;
    std::vector<int> idsCar;

    void Awake() override { instance.Claim(*this); }
    void VisitRefs(RefRemapper& r) override;

    // Opening refills the copies from the shop; closing only hides.
    void ActiveOffer(bool value);
    bool isOpen() const;
    // A fresh shop index of kind `type` (the SlotType number), or -1 when the
    // kind has no index left to offer.
    int GetID(int type);
    // The close button: closes and reports the cancel.
    void CancelOffer();
    // The copies made by the last opening (destroyed ones read as absent).
    const std::vector<Ref<SlotItem>>& offers() const { return offers_; }

private:
    PanelShop* Shop() const;
    std::vector<int>& Ids(int type);
    // Lays the copies out in `content`'s grid, centred.
    void Arrange();

    std::vector<Ref<SlotItem>> offers_;
};

}  // namespace ty
