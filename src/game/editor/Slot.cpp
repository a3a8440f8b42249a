#include "game/editor/Slot.h"

#include "game/editor/EditorController.h"
#include "game/editor/EditorStateUI.h"
#include "game/maps/LevelModifiedList.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEventSender.h"

namespace ty {

bool Slot::isUnlocked() const {
    LevelModifiedList* list = LevelModifiedList::instance.get();
    return list && list->isItemUnlocked(unlockKey());
}

bool Slot::isLocked() const { return setByAds && !isFreeDaily && !isUnlocked(); }

void Slot::CheckState() {
    if (adsIcon) adsIcon->SetActive(isLocked());
}

void Slot::SetAdsState(bool value) {
    setByAds = value;
    CheckState();
}

void Slot::SpawnObject() {
    AdsManager* ads = AdsManager::instance.get();
    if (!isLocked() || !ads) {
        SetReward();
        return;
    }
    ads->ShowRewardAD(kPlacement, objectName, [self = Ref<Slot>(this)] {
        if (self) self->SetReward();
    });
}

void Slot::SetReward() {
    if (AnalyticsEventSender* a = AnalyticsEventSender::instance.get())
        a->SendEventSpawnObject(objectName);
    if (EditorStateUI* ui = _EditorStateUI.get())
        ui->SpawnObject(objectID, _type);
    else if (EditorController* e = EditorController::instance.get())
        e->SpawnObject(objectID, _type);
    if (!isUnlocked()) {
        LevelModifiedList::Ensure(engine()).AddItem(unlockKey());
        CheckState();
    }
}

}  // namespace ty
