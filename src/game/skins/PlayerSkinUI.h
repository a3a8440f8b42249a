#pragma once
// The main menu's skin page: the slots, the select button and the turning
// preview of the proposed skin. Granting closes the page.
#include "game/skins/SkinPanel.h"

namespace ty {

class PlayerSkinSelector;

class PlayerSkinUI : public Behaviour<PlayerSkinUI, SkinPanel> {
public:
    Ref<PlayerSkinSelector> _PlayerSkinSelector;

    void VisitRefs(RefRemapper& r) override;

protected:
    void OnReset() override;
    void OnPropose(int id) override;
    void OnGranted() override;
    bool LogsUnlock() const override { return true; }
};

}  // namespace ty
