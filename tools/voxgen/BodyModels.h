#pragma once
// The characters' body parts: one file per look, one model per ragdoll bone in
// the character's bone order, at 2.5 cm per voxel.
#include "VoxWriter.h"

namespace ty::voxgen {

// Looks in file order: the player skins as content::Skins() lists them, then the
// enemies' looks as content::EnemyLooks() lists them.
enum BodyLook {
    kRookie,
    kTomato,
    kLime,
    kKnight,
    kAstronaut,
    kRobot,
    kChef,
    kZombie,
    kDummy,
    kBruiser
};

void BodyModel(VoxWriter& w, int look);

template <int L>
void Body(VoxWriter& w) {
    BodyModel(w, L);
}

}  // namespace ty::voxgen
