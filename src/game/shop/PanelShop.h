#pragma once
// The in-game shop: one panel with a page per slot kind (skins, weapons,
// cars). Its slot lists, in display order, are also the catalogue the offer
// panel draws from. Shown and hidden by opacity, input blocking and
// interactivity, so a hidden shop lets every tap through. Reached through
// UIController's shop panel or `instance`. Main thread only.
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"
#include "platform/ui/Canvas.h"

namespace ty {

class SlotItem;
enum class SlotType : int;

class PanelShop : public Behaviour<PanelShop> {
public:
    static inline SceneSingleton<PanelShop> instance;

    Ref<CanvasGroup> _Group;
    std::vector<Ref<SlotItem>> _SkinsSlotItems;
    std::vector<Ref<SlotItem>> _WeaponsSlotItems;
    std::vector<Ref<SlotItem>> _CarsSlotItems;
    Ref<GameObject> panelSkin;
    Ref<GameObject> panelWeapon;
    Ref<GameObject> panelCar;

    void Awake() override { instance.Claim(*this); }
    void VisitRefs(RefRemapper& r) override;

    // Opening also redraws every slot: the worn skin may have changed since.
    void ActiveShopPanel(bool value);
    bool isOpen() const;
    void ActiveSkinPanel();
    void ActiveWeaponPanel();
    void ActiveCarPanel();
    void ResetSkinsSlot();
    void ResetWeaponsSlot();
    void ResetCarsSlot();
    // The tab of `type`.
    void ResetSlots(SlotType type);
    std::vector<Ref<SlotItem>>& Slots(SlotType type);

private:
    void ShowPage(const Ref<GameObject>& page);
};

}  // namespace ty
