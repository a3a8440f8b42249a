#pragma once
// The main menu's preview: one model per skin (index = skin number), only the
// shown one active, turning slowly and playing `idle` when it has a player.
#include <string>
#include <vector>

#include "platform/core/Core.h"

namespace ty {

class PlayerSkinSelector : public Behaviour<PlayerSkinSelector> {
public:
    std::string idle = "Idle";
    std::vector<Ref<GameObject>> _playersSkin;
    float turnSpeed = 25.0f;  // degrees per second

    void Start() override { SelectSkin(); }
    void Update() override;
    void VisitRefs(RefRemapper& r) override;

    // Shows the stored skin.
    void SelectSkin();
    void SelectSkinPreview(int id);
    // The model shown, -1 when none.
    int shown() const { return shown_; }

private:
    int shown_ = -1;
};

}  // namespace ty
