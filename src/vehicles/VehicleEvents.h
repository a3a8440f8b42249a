#pragma once
// What a car reports to its effects and sounds: leaving the ground, landing
// and a gear change.
#include "platform/core/Event.h"

namespace ty {

class Vehicle_Events {
public:
    Event<> OnTakeOff;
    Event<> OnGrounded;
    Event<> OnGearChange;
};

}  // namespace ty
