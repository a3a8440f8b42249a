#pragma once
// A skin pick-up standing in the map. It shows skin `id` (1-based into
// `_skins`: model k shows skin k + 1). The controlled character walking into
// its trigger puts that skin on, after a rewarded advertisement when an ads
// manager is present; then a random pick-up shows a fresh skin, a fixed one
// keeps its own. Main thread only.
#include <vector>

#include "platform/core/Core.h"

namespace ty {

class SkinSelector : public Behaviour<SkinSelector> {
public:
    static constexpr const char* kPlacement = "set_skin_at_scene";

    bool isRandom = true;
    int id = 0;  // 0 until given a skin: no skin number
    std::vector<Ref<GameObject>> _skins;

    void VisitRefs(RefRemapper& r) override;
    void OnTriggerEnter(Collider& other) override;

    // A random pick-up takes `skinId`; then the model of `id` is the one shown.
    void SetScin(int skinId);
    // Stores skin `id`, rebuilds the character and moves this pick-up on.
    void SetPlayerSkin();
};

}  // namespace ty
