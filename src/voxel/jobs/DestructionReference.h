#pragma once
// Literal destruction searches: every cell of the grid, by flat index, through
// the shape test. Slow; kept as the oracle the bounded jobs are checked and
// measured against. Results are appended to the job's outputIndex.
#include "voxel/jobs/VoxelDestructor.h"

namespace ty::reference {

void SphereSearch(const SphereDestructorJob& job, int cellCount);
void CubeSearch(const CubeDestructorJob& job, int cellCount);
void LineSearch(const LineDestructorJob& job, int cellCount);

}  // namespace ty::reference
