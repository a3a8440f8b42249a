#pragma once
// The skin panel inside a map: granting closes it and rebuilds the character
// in the new skin.
#include "game/skins/SkinPanel.h"

namespace ty {

class PlayerSkinUIInGame : public Behaviour<PlayerSkinUIInGame, SkinPanel> {
protected:
    void OnGranted() override;
};

}  // namespace ty
