#pragma once
// What a character needs from its car interaction: whether it drives, getting
// in when a car is in reach, and the exit point of the car it sits in.
#include "platform/core/Core.h"

namespace ty {

class PlayerCarInteractive : public Component {
public:
    bool isActive = false;
    virtual void Drive() = 0;
    virtual void ActiveCar(bool value) = 0;
    // Where the character stands after leaving the car; null without a car.
    virtual Transform* pointExitCar() const = 0;
};

}  // namespace ty
