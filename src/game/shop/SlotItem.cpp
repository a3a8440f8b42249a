#include "game/shop/SlotItem.h"

#include "game/flow/GameManager.h"
#include "game/maps/LevelModifiedList.h"
#include "game/shop/PanelOffer.h"
#include "game/shop/PanelShop.h"
#include "platform/core/Log.h"
#include "platform/io/SettingsStore.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEventSender.h"

namespace ty {

namespace {

void Show(const Ref<GameObject>& g, bool value) {
    if (g) g->SetActive(value);
}

}  // namespace

const char* SlotTypeName(SlotType type) {
    switch (type) {
        case SlotType::Skin:
            return "Skin";
        case SlotType::Weapon:
            return "Weapon";
        case SlotType::Car:
            return "Car";
    }
    return "Skin";
}

void SlotItem::VisitRefs(RefRemapper& r) {
    r(adsIcon);
    r(unlockedIcon);
    r(currentIcon);
}

std::string SlotItem::unlockKey() const {
    return std::string(SlotTypeName(_SlotType)) + "-" + _slotName;
}

bool SlotItem::isUnlocked() const {
    LevelModifiedList* list = LevelModifiedList::instance.get();
    return list && list->isItemUnlocked(unlockKey());
}

bool SlotItem::isCurrentSkin() const {
    if (_SlotType != SlotType::Skin) return false;
    SettingsStore* s = engine().settings();
    return id == (s ? s->GetInt("PlayerSkin", 0) : 0);
}

bool SlotItem::isFree() const { return isCurrentSkin() || (!isOffer && isUnlocked()); }

std::string SlotItem::placement() const {
    const char* base = _SlotType == SlotType::Skin     ? "get_skin"
                       : _SlotType == SlotType::Weapon ? "set_weapon"
                                                       : "set_car";
    return isOffer ? std::string(base) + "_offer" : base;
}

void SlotItem::CheckAds() {
    if (!adsIcon) {
        Log::Info(_slotName);
        return;
    }
    // The badge marks what would cost an advertisement now, so a free slot looks free.
    const bool free = isFree();
    adsIcon->SetActive(setByAds && !free);
    Show(currentIcon, isCurrentSkin());
    Show(unlockedIcon, free && !isCurrentSkin());
}

void SlotItem::ActionButton() {
    if (isFree() || !AdsManager::instance) {
        Apply();
        return;
    }
    AdsManager::instance->ShowRewardAD(placement(), unlockKey(), [self = Ref<SlotItem>(this)] {
        if (self) self->Apply();
    });
}

void SlotItem::Apply() {
    switch (_SlotType) {
        case SlotType::Skin:
            SetSkin();
            break;
        case SlotType::Weapon:
            SetWeapon();
            break;
        case SlotType::Car:
            SetCar();
            break;
    }
}

void SlotItem::SetSkin() {
    if (SettingsStore* s = engine().settings()) s->SetInt("PlayerSkin", id);
    Unlock();
    if (AnalyticsEventSender* a = AnalyticsEventSender::instance.get())
        a->SendEventSelectSkin(_slotName);
    if (GameManager* g = GameManager::instance.get()) g->ResetSkin();
    ClosePanel();
}

void SlotItem::SetWeapon() {
    if (GameManager* g = GameManager::instance.get()) g->SpawnWeapon(id);
    Unlock();
    if (AnalyticsEventSender* a = AnalyticsEventSender::instance.get())
        a->SendEventSetWeapon(_slotName);
    ClosePanel();
}

void SlotItem::SetCar() {
    if (GameManager* g = GameManager::instance.get()) g->SpawnCar(id);
    Unlock();
    ClosePanel();
}

void SlotItem::Unlock() {
    LevelModifiedList& list = LevelModifiedList::Ensure(engine());
    if (list.isItemUnlocked(unlockKey())) return;
    list.AddItem(unlockKey());
    if (PanelShop* shop = PanelShop::instance.get()) shop->ResetSlots(_SlotType);
}

void SlotItem::ClosePanel() {
    if (isOffer) {
        if (PanelOffer* offer = PanelOffer::instance.get()) offer->ActiveOffer(false);
    } else if (PanelShop* shop = PanelShop::instance.get()) {
        shop->ActiveShopPanel(false);
    }
}

}  // namespace ty
