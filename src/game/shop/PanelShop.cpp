#include "game/shop/PanelShop.h"

#include "game/shop/SlotItem.h"

namespace ty {

void PanelShop::VisitRefs(RefRemapper& r) {
    r(_Group);
    r(_SkinsSlotItems);
    r(_WeaponsSlotItems);
    r(_CarsSlotItems);
    r(panelSkin);
    r(panelWeapon);
    r(panelCar);
}

void PanelShop::ActiveShopPanel(bool value) {
    if (_Group) _Group->SetShown(value);
    if (!value) return;
    ResetSkinsSlot();
    ResetWeaponsSlot();
    ResetCarsSlot();
}

bool PanelShop::isOpen() const { return _Group && _Group->alpha > 0; }

void PanelShop::ShowPage(const Ref<GameObject>& page) {
    for (const Ref<GameObject>* p : {&panelSkin, &panelWeapon, &panelCar})
        if (*p) (*p)->SetActive(*p == page);
}

void PanelShop::ActiveSkinPanel() { ShowPage(panelSkin); }
void PanelShop::ActiveWeaponPanel() { ShowPage(panelWeapon); }
void PanelShop::ActiveCarPanel() { ShowPage(panelCar); }

std::vector<Ref<SlotItem>>& PanelShop::Slots(SlotType type) {
    switch (type) {
        case SlotType::Weapon:
            return _WeaponsSlotItems;
        case SlotType::Car:
            return _CarsSlotItems;
        case SlotType::Skin:
            break;
    }
    return _SkinsSlotItems;
}

void PanelShop::ResetSlots(SlotType type) {
    for (const Ref<SlotItem>& s : Slots(type))
        if (s) s->CheckAds();
}

void PanelShop::ResetSkinsSlot() { ResetSlots(SlotType::Skin); }
void PanelShop::ResetWeaponsSlot() { ResetSlots(SlotType::Weapon); }
void PanelShop::ResetCarsSlot() { ResetSlots(SlotType::Car); }

}  // namespace ty
