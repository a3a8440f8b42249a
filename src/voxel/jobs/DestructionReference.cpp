/*
 * Brute-force counterparts of the bounded searches: they turn each flat index into a cell position
 * and hand it to the matching shape test. Hits come out in ascending index order, and since
 * nothing here clears outputIndex, a reused list keeps its earlier entries.
 */
#include "voxel/jobs/DestructionReference.h"

#include "voxel/jobs/DestructionShapes.h"

namespace ty::reference {
namespace {

// x runs fastest, then y, then z. With xy = {4, 3} a layer has 12 cells, so index 17 gives (1, 1,
// 1).
Vector3 CellCentre(int i, std::array<int, 2> xy) {
    const int layer = xy[0] * xy[1];
    const int x = (i % layer) % xy[0];
    const int y = (i % layer) / xy[0];
    const int z = i / layer;
    return {float(x), float(y), float(z)};
}

}  // namespace

void SphereSearch(const SphereDestructorJob& job, int cellCount) {
    for (int i = 0; i < cellCount; ++i) {
        if (destruction::SphereContains(CellCentre(i, job.indexLength), job.targetPoint,
                                        job.getRadiusSqr))
            job.outputIndex.Add(i);
    }
}

void CubeSearch(const CubeDestructorJob& job, int cellCount) {
    for (int i = 0; i < cellCount; ++i) {
        if (destruction::CubeContains(CellCentre(i, job.indexLength), job.targetPoint,
                                      job.cubeHalfExtend))
            job.outputIndex.Add(i);
    }
}

void LineSearch(const LineDestructorJob& job, int cellCount) {
    for (int i = 0; i < cellCount; ++i) {
        if (destruction::IsPointWithinRadius(CellCentre(i, job.indexLength), job.startPoint,
                                             job.endPoint, job.radiusSqr))
            job.outputIndex.Add(i);
    }
}

}  // namespace ty::reference
