#include "game/skins/SlotPlayerSkin.h"

#include "game/skins/PlayerSkinUI.h"
#include "game/skins/PlayerSkinUIInGame.h"

namespace ty {

void SlotPlayerSkin::VisitRefs(RefRemapper& r) {
    r(selected);
    r(adsIcon);
    r(_PlayerSkin);
    r(_PlayerSkinInGame);
}

void SlotPlayerSkin::SelectSkin() {
    if (PlayerSkinUI* p = _PlayerSkin.get()) p->SelectSkin(id);
    if (PlayerSkinUIInGame* p = _PlayerSkinInGame.get()) p->SelectSkin(id);
}

void SlotPlayerSkin::CheckAds() {
    if (adsIcon) adsIcon->SetActive(setByAds);
}

void SlotPlayerSkin::SetSelected(bool value) {
    if (selected) selected->SetActive(value);
}

}  // namespace ty
