#include "game/skins/SkinSelector.h"

#include "game/flow/GameManager.h"
#include "game/skins/ScinSelectorController.h"
#include "platform/io/SettingsStore.h"
#include "platform/physics/Collider.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEventSender.h"

namespace ty {

void SkinSelector::VisitRefs(RefRemapper& r) {
    for (auto& g : _skins) r(g);
}

void SkinSelector::SetScin(int skinId) {
    if (isRandom) id = skinId;
    for (size_t i = 0; i < _skins.size(); ++i)
        if (GameObject* g = _skins[i].get()) g->SetActive(static_cast<int>(i) == id - 1);
}

void SkinSelector::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->isMainPlayer(&other.gameObject())) return;
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) {
        SetPlayerSkin();
        return;
    }
    ScinSelectorController* c = ScinSelectorController::instance.get();
    Ref<SkinSelector> self(this);
    ads->ShowRewardAD(kPlacement, c ? c->NameOf(id) : std::string(), [self] {
        if (SkinSelector* s = self.get()) s->SetPlayerSkin();
    });
}

void SkinSelector::SetPlayerSkin() {
    if (SettingsStore* st = engine().settings()) st->SetInt("PlayerSkin", id);
    ScinSelectorController* c = ScinSelectorController::instance.get();
    if (AnalyticsEventSender* a = AnalyticsEventSender::instance.get())
        a->SendEventSelectSkin(c ? c->NameOf(id) : std::string());
    if (GameManager* gm = GameManager::instance.get()) gm->ResetSkin();
    if (c) c->ChangeSkin(*this);
}

}  // namespace ty
