#include "game/skins/PlayerSkinUIInGame.h"

#include "game/flow/GameManager.h"
#include "game/flow/UIController.h"

namespace ty {

void PlayerSkinUIInGame::OnGranted() {
    if (UIController* u = UIController::instance.get()) u->SetActivePanelSkin(false);
    if (GameManager* g = GameManager::instance.get()) g->ResetSkin();
}

}  // namespace ty
