#pragma once
// What a skin wears over the plain body: helmets, hats, packs and plates are
// extra voxels around a body part's model. The generator of the body models
// and the character builder both read this table, so the room an outfit takes
// and where the part's model sits always agree.
#include "platform/core/math/Vector.h"

namespace ty::content {

enum class Outfit { None, Knight, Astronaut, Robot, Chef, Zombie };

// Extra voxels on each side of a body part's plain model.
struct OutfitPad {
    int left = 0, right = 0;  // -x, +x
    int down = 0, up = 0;     // -y, +y
    int back = 0, front = 0;  // -z, +z (the face looks along +z)
};

// Bone order of the character: 0 pelvis, 1 chest, 2 head, 3/4 left upper/lower arm,
// 5/6 right arm, 7/8 left upper/lower leg, 9/10 right leg.
constexpr OutfitPad PadOf(Outfit o, int part) {
    switch (o) {
        case Outfit::Knight:
            if (part == 2) return {1, 1, 0, 4, 1, 1};                // helmet and plume
            if (part == 1) return {1, 1, 0, 0, 1, 1};                // breastplate
            if (part == 3 || part == 5) return {1, 1, 0, 1, 1, 1};   // pauldrons
            if (part == 8 || part == 10) return {0, 0, 0, 0, 0, 1};  // greaves
            return {};
        case Outfit::Astronaut:
            if (part == 2) return {3, 3, 1, 3, 3, 3};  // the bubble helmet
            if (part == 1) return {1, 1, 0, 0, 5, 1};  // suit and backpack
            return {};
        case Outfit::Robot:
            if (part == 2) return {1, 1, 0, 6, 1, 1};  // box head and antenna
            if (part == 1) return {0, 0, 0, 0, 0, 1};  // control panel
            return {};
        case Outfit::Chef:
            if (part == 2) return {1, 1, 0, 10, 1, 1};  // the tall hat
            if (part == 0) return {0, 0, 4, 0, 0, 1};   // apron skirt
            if (part == 1) return {0, 0, 0, 0, 0, 1};   // apron bib
            return {};
        case Outfit::Zombie:
            if (part == 6) return {1, 1, 0, 0, 1, 1};  // the swollen forearm
            return {};
        case Outfit::None:
            return {};
    }
    return {};
}

// Where the plain part's centre lies from the centre of its padded model, in voxels:
// the model is centred on its bounds, so the character shifts it back by this.
constexpr Vector3 OutfitShift(Outfit o, int part) {
    const OutfitPad p = PadOf(o, part);
    return {0.5f * float(p.right - p.left), 0.5f * float(p.up - p.down),
            0.5f * float(p.front - p.back)};
}

}  // namespace ty::content
