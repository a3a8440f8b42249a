#include "game/props/GateX2.h"

#include "game/flow/GameManager.h"
#include "platform/physics/Collider.h"
#include "services/AdsManager.h"

namespace ty {

void GateX2::OnTriggerEnter(Collider& other) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !other.CompareTag("Player") || !gm->isMainPlayer(&other.gameObject())) return;
    auto copy = [] {
        if (GameManager* g = GameManager::instance.get()) g->CopyPlayer();
    };
    if (AdsManager* ads = AdsManager::instance.get())
        ads->ShowRewardAD(kPlacement, "", copy);
    else
        copy();
}

}  // namespace ty
