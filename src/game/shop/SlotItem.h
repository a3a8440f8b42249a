#pragma once
// One item of the shop: a skin, a weapon or a car by its index in the
// spawner's lists. Pressing it applies the item at once when it is free
// (unlocked this run, the skin being worn, or no advertising), otherwise it
// asks for a rewarded advertisement and applies and unlocks the item when the
// reward is paid. The unlock key ("Skin-Rookie", "Weapon-GuitarGun",
// "Car-Car") lives in LevelModifiedList for the app run only.
//
// The same slot, copied with isOffer set, is an offer: it always asks (the
// worn skin aside) and closes the offer panel instead of the shop.
//
// Nothing about being locked is stored here; the marks are redrawn from the
// unlock list by CheckAds. Main thread only.
#include <string>

#include "platform/core/Core.h"

namespace ty {

enum class SlotType : int { Skin = 0, Weapon = 1, Car = 2 };

// "Skin", "Weapon", "Car": the start of unlock keys and ad items.
const char* SlotTypeName(SlotType type);

class SlotItem : public Behaviour<SlotItem> {
public:
    SlotType _SlotType = SlotType::Skin;
    int id = 0;
    std::string _slotName;
    bool setByAds = true;
    bool isOffer = false;
    Ref<GameObject> adsIcon;
    // Marks of a slot that costs nothing now; either may be empty.
    Ref<GameObject> unlockedIcon;
    Ref<GameObject> currentIcon;

    void Start() override { CheckAds(); }
    void VisitRefs(RefRemapper& r) override;

    // Redraws the marks; a slot without a badge logs its name instead.
    void CheckAds();
    // The slot's button.
    void ActionButton();
    // Apply and unlock; also the reward callbacks.
    void SetSkin();
    void SetWeapon();
    void SetCar();

    std::string unlockKey() const;
    bool isUnlocked() const;
    // A skin slot of the stored "PlayerSkin".
    bool isCurrentSkin() const;
    // A press would apply the item without an advertisement (ads manager aside).
    bool isFree() const;
    // The advertisement placement of this slot's kind, offer or not.
    std::string placement() const;

private:
    void Apply();
    // Adds the key once and redraws the slot's tab.
    void Unlock();
    // The offer panel for an offer, else the shop.
    void ClosePanel();
};

}  // namespace ty
