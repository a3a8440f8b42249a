#pragma once
// A grid kept in ordinary memory by the model cache; owns no native buffer.
#include <vector>

#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"
#include "voxel/data/Voxel.h"

namespace ty {

struct CachedVoxelData {
    std::vector<Voxel> voxels;
    std::vector<Color> palette;
    Vector3Int length;

    // A copy with every cell's normal cleared.
    CachedVoxelData GetCopy() const {
        CachedVoxelData copy;
        copy.voxels.reserve(voxels.size());
        for (const Voxel& v : voxels) copy.voxels.push_back(v.CreateCopy());
        copy.palette = palette;
        copy.length = length;
        return copy;
    }
};

}  // namespace ty
