#pragma once
// Covers a grid's solid cells with few boxes, for a collider that is cheaper
// than the triangles of the same surface. Greedy: from the first uncovered
// solid cell in To1D order, a box grows along x, then y, then z while every
// cell it takes is solid and uncovered. The boxes never overlap and cover
// exactly the solid cells.
#include <span>
#include <vector>

#include "platform/core/math/Vector.h"
#include "platform/physics/Collider.h"
#include "voxel/data/Voxel.h"

namespace ty {

struct CellBox {
    Vector3Int min;  // first cell
    Vector3Int max;  // last cell, inclusive
};

// `cells` holds size.x * size.y * size.z cells in To1D order.
std::vector<CellBox> GreedyBoxes(std::span<const Voxel> cells, Vector3Int size);

// The boxes in a mesh's local space, where cell (x, y, z) is centred on
// (x, y, z) * voxelSize.
std::vector<LocalBox> ToLocalBoxes(std::span<const CellBox> boxes, float voxelSize);

}  // namespace ty
