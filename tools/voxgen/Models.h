#pragma once
// The content's voxel models, each written into a VoxWriter of its own.
#include <string>
#include <vector>

#include "VoxWriter.h"

namespace ty::voxgen {

struct ModelRecipe {
    const char* name;  // file name without ".vox"
    void (*build)(VoxWriter& writer);
};

const std::vector<ModelRecipe>& Recipes();

}  // namespace ty::voxgen
