#pragma once
// A destruction request: a sphere, an axis-aligned cube or a capsule around a
// segment. Callers give points in world space; the voxel object rewrites them
// into voxel space before the search. `range` is always in voxel units.
#include <cstdint>
#include <memory>

#include "platform/core/math/Vector.h"

namespace ty {

class DestructionData {
public:
    enum class DestructionType : int32_t { Sphere = 0, Line = 1, Cube = 2 };

    // Sphere or cube centre; start of the line.
    Vector3 start;
    // End of the line; ignored by the other shapes.
    Vector3 end;
    // Sphere radius, cube half edge or line radius.
    float range = 0;
    DestructionType destructionType = DestructionType::Sphere;

    DestructionData() = default;
    DestructionData(DestructionType type, Vector3 start_, Vector3 end_, float range_)
        : start(start_), end(end_), range(range_), destructionType(type) {}

    // Requests below one voxel are refused.
    bool IsValidData() const { return range >= 1; }
};

// Handed to listeners before a request is accepted; setting BlockDestruction cancels it.
struct VoxDestructionEventArgs {
    bool BlockDestruction = false;
    std::shared_ptr<DestructionData> DestructionDate;
};

}  // namespace ty
