#pragma once
// The placeable props beyond the Playground's first five: one model each, at
// 10 cm per voxel, standing on their base with +Z as their front.
#include "VoxWriter.h"

namespace ty::voxgen {

void Ramp(VoxWriter& w);
void Plank(VoxWriter& w);
void StepsBlock(VoxWriter& w);
void Pillar(VoxWriter& w);
void Cone(VoxWriter& w);
void Fence(VoxWriter& w);
void Table(VoxWriter& w);
void Ball(VoxWriter& w);
void Barrier(VoxWriter& w);

}  // namespace ty::voxgen
