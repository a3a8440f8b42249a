#pragma once
// What a character needs from its weapon holder: take a weapon from a
// template, show or hide it, aim, fire and drop it.
#include "platform/core/Core.h"

namespace ty {

class WeaponController : public Component {
public:
    virtual void SpawnWeapon(const GameObject& weaponTemplate, int id) = 0;
    virtual void ActiveWeaponState(bool value) = 0;
    virtual void ActiveAimRig(bool value) = 0;
    virtual void Shoot(bool value) = 0;
    virtual void DropWeapon() = 0;
};

}  // namespace ty
