#pragma once
// A weapon pick-up in the map: the controllable character walking into its
// trigger gets weapon `id`, after a rewarded advertisement when an ads manager
// is present. Clones pass through. Main thread only.
#include <string>

#include "game/weapons/SlotType.h"
#include "platform/core/Core.h"

namespace ty {

class WeaponSelector : public Behaviour<WeaponSelector> {
public:
    static constexpr const char* kPlacement = "set_weapon_at_scene";

    int id = 0;
    std::string _name;
    SlotType _SlotType = SlotType::Weapon;

    void Start() override { _SlotType = SlotType::Weapon; }
    void OnTriggerEnter(Collider& other) override;

    // Gives the player weapon `id` and reports it.
    void SetPlayerWeapon();
};

}  // namespace ty
