#pragma once
// One skin's button in a skin panel: pressing it proposes skin `id` to the
// panel that owns it. Shows a highlight when chosen and the advertisement
// badge when the skin is advertised.
#include <string>

#include "platform/core/Core.h"

namespace ty {

class PlayerSkinUI;
class PlayerSkinUIInGame;

class SlotPlayerSkin : public Behaviour<SlotPlayerSkin> {
public:
    int id = 0;
    std::string skinName;
    bool setByAds = false;
    Ref<GameObject> selected;
    Ref<GameObject> adsIcon;
    Ref<PlayerSkinUI> _PlayerSkin;
    Ref<PlayerSkinUIInGame> _PlayerSkinInGame;

    void Start() override { CheckAds(); }
    void VisitRefs(RefRemapper& r) override;

    void SelectSkin();
    void CheckAds();
    void SetSelected(bool value);
};

}  // namespace ty
