#pragma once
// The kinds of unlockable item; the name starts unlock keys and the item text
// of a rewarded advertisement ("Weapon-Guitar Gun").
namespace ty {

enum class SlotType { Skin = 0, Weapon = 1, Car = 2 };

constexpr const char* SlotTypeName(SlotType t) {
    switch (t) {
        case SlotType::Skin:
            return "Skin";
        case SlotType::Weapon:
            return "Weapon";
        case SlotType::Car:
            return "Car";
    }
    return "?";
}

}  // namespace ty
