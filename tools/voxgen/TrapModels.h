#pragma once
// The traps' and combat props' looks. Each stands on its base with +Z as its
// front and matches the size of the colliders the game gives it; the voxel size
// is noted per model and must agree with the game's.
#include "VoxWriter.h"

namespace ty::voxgen {

void Mine(VoxWriter& w);        // 4 cm
void BouncePad(VoxWriter& w);   // 4 cm
void PushBelt(VoxWriter& w);    // 5 cm
void GearWheel(VoxWriter& w);   // 5 cm
void WebPost(VoxWriter& w);     // 4 cm
void Gate(VoxWriter& w);        // 10 cm
void Domino(VoxWriter& w);      // 5 cm
void DartsBoard(VoxWriter& w);  // 5 cm: model 0 the board, model 1 its post
void GlovePost(VoxWriter& w);   // 5 cm

}  // namespace ty::voxgen
