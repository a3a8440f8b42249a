#include "game/weapons/WeaponSelector.h"

#include "game/flow/GameManager.h"
#include "platform/physics/Collider.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEventSender.h"

namespace ty {

void WeaponSelector::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->isMainPlayer(&other.gameObject())) return;
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) {
        SetPlayerWeapon();
        return;
    }
    Ref<WeaponSelector> self(this);
    ads->ShowRewardAD(kPlacement, std::string(SlotTypeName(_SlotType)) + "-" + _name, [self] {
        if (WeaponSelector* s = self.get()) s->SetPlayerWeapon();
    });
}

void WeaponSelector::SetPlayerWeapon() {
    if (GameManager* gm = GameManager::instance.get()) gm->SpawnWeapon(id);
    if (AnalyticsEventSender* a = AnalyticsEventSender::instance.get())
        a->SendEventSetWeapon(_name);
}

}  // namespace ty
