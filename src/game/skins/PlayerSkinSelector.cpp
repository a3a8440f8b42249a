#include "game/skins/PlayerSkinSelector.h"

#include "game/flow/StoredSettings.h"
#include "platform/anim/AnimationPlayer.h"

namespace ty {

void PlayerSkinSelector::VisitRefs(RefRemapper& r) {
    for (auto& g : _playersSkin) r(g);
}

void PlayerSkinSelector::Update() { transform().Rotate({0, turnSpeed * time().deltaTime, 0}); }

void PlayerSkinSelector::SelectSkin() {
    SelectSkinPreview(StoredSkin(engine().settings(), static_cast<int>(_playersSkin.size())));
}

void PlayerSkinSelector::SelectSkinPreview(int id) {
    shown_ = -1;
    for (size_t i = 0; i < _playersSkin.size(); ++i) {
        GameObject* g = _playersSkin[i].get();
        if (!g) continue;
        const bool on = static_cast<int>(i) == id;
        g->SetActive(on);
        if (!on) continue;
        shown_ = id;
        if (auto* anim = g->GetComponentInChildren<AnimationPlayer>()) anim->Play(idle);
    }
}

}  // namespace ty
