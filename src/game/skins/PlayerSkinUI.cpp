#include "game/skins/PlayerSkinUI.h"

#include "game/menus/MainMenuUI.h"
#include "game/skins/PlayerSkinSelector.h"

namespace ty {

void PlayerSkinUI::VisitRefs(RefRemapper& r) {
    SkinPanel::VisitRefs(r);
    r(_PlayerSkinSelector);
}

void PlayerSkinUI::OnReset() {
    if (PlayerSkinSelector* p = _PlayerSkinSelector.get()) p->SelectSkin();
}

void PlayerSkinUI::OnPropose(int id) {
    if (PlayerSkinSelector* p = _PlayerSkinSelector.get()) p->SelectSkinPreview(id);
}

void PlayerSkinUI::OnGranted() {
    if (MainMenuUI* m = MainMenuUI::instance.get()) m->OpenCloseSkins(false);
}

}  // namespace ty
