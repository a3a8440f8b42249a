#include "game/skins/SkinPanel.h"

#include "game/flow/StoredSettings.h"
#include "game/maps/LevelModifiedList.h"
#include "game/skins/SlotPlayerSkin.h"
#include "platform/io/SettingsStore.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEventSender.h"

namespace ty {

void SkinPanel::VisitRefs(RefRemapper& r) {
    for (auto& s : _selectedSkin) r(s);
    r(btnSelect);
    r(adsIcon);
    r(selectText);
}

int SkinPanel::StoredSkin() const {
    return ty::StoredSkin(engine().settings(), static_cast<int>(_selectedSkin.size()));
}

SlotPlayerSkin* SkinPanel::Slot(int id) const {
    if (id < 0 || id >= static_cast<int>(_selectedSkin.size())) return nullptr;
    return _selectedSkin[static_cast<size_t>(id)].get();
}

void SkinPanel::Highlight(int id) {
    for (auto& s : _selectedSkin)
        if (s) s->SetSelected(false);
    if (SlotPlayerSkin* s = Slot(id)) s->SetSelected(true);
}

static void Show(const Ref<GameObject>& g, bool value) {
    if (g) g->SetActive(value);
}

void SkinPanel::ResetSkinUI() {
    Highlight(-1);
    OnReset();
    Show(btnSelect, false);
    Show(adsIcon, false);
    currentSkinSelected = StoredSkin();
    Highlight(currentSkinSelected);
}

void SkinPanel::SelectSkin(int id) {
    if (id == StoredSkin()) {
        Show(btnSelect, false);
    } else {
        currentSkinSelected = id;
        Show(btnSelect, true);
        const SlotPlayerSkin* s = Slot(id);
        const bool ads = s && s->setByAds;
        Show(adsIcon, ads);
        if (selectText) selectText->text = ads ? "UNLOCK" : "SELECT";
    }
    OnPropose(id);
    Highlight(id);
}

void SkinPanel::GetSkin() {
    const SlotPlayerSkin* s = Slot(currentSkinSelected);
    AdsManager* ads = AdsManager::instance.get();
    if (!s || !s->setByAds || !ads) {
        SetReward();
        return;
    }
    Ref<SkinPanel> self(this);
    ads->ShowRewardAD(kPlacement, s->skinName, [self] {
        if (SkinPanel* p = self.get()) p->SetReward();
    });
}

void SkinPanel::SetReward() {
    if (SettingsStore* st = engine().settings()) st->SetInt("PlayerSkin", currentSkinSelected);
    SlotPlayerSkin* s = Slot(currentSkinSelected);
    const std::string name = s ? s->skinName : std::string();
    if (AnalyticsEventSender* a = AnalyticsEventSender::instance.get())
        a->SendEventSelectSkin(name);
    OnGranted();
    LevelModifiedList& unlocked = LevelModifiedList::Ensure(engine());
    const std::string key = "Skin-" + name;
    if (!unlocked.isItemUnlocked(key)) {
        if (LogsUnlock()) Log::Info("ADD Item");
        unlocked.AddItem(key);
        if (s) s->CheckAds();
    }
}

}  // namespace ty
