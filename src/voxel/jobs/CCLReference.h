#pragma once
// Literal isolation labelling: cells in flat order, and on every merge a rescan of
// all earlier cells to relabel them. Quadratic in the worst case; kept as the
// oracle the linear CCL_Job is checked and measured against.
#include "voxel/jobs/CCL_Isolator.h"

namespace ty::reference {

void LabelComponents(const CCL_Job& job);

}  // namespace ty::reference
