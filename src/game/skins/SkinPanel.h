#pragma once
// What the two skin panels (main menu, in a map) share: a row of skin slots,
// the proposed skin and the select button. A free skin is granted at once; an
// advertised one costs a rewarded advertisement every time it is chosen here.
// Granting stores "PlayerSkin" and unlocks "Skin-" + name for the shop.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/ui/Graphic.h"

namespace ty {

class SlotPlayerSkin;

class SkinPanel : public Component {
public:
    static constexpr const char* kPlacement = "set_skin";

    std::vector<Ref<SlotPlayerSkin>> _selectedSkin;
    int currentSkinSelected = 0;
    Ref<GameObject> btnSelect;
    Ref<GameObject> adsIcon;
    Ref<Text> selectText;

    void Start() override { ResetSkinUI(); }
    void VisitRefs(RefRemapper& r) override;

    // Highlights the stored skin and hides the select button.
    void ResetSkinUI();
    // A slot was pressed: propose its skin (the stored one needs no button).
    void SelectSkin(int id);
    // The select button: grant at once or after the advertisement.
    void GetSkin();
    void SetReward();

    // The stored skin, clamped to the slots.
    int StoredSkin() const;

protected:
    virtual void OnReset() {}
    virtual void OnPropose(int /*id*/) {}
    // Closes the panel and puts the skin on.
    virtual void OnGranted() = 0;
    virtual bool LogsUnlock() const { return false; }

private:
    SlotPlayerSkin* Slot(int id) const;
    void Highlight(int id);
};

}  // namespace ty
