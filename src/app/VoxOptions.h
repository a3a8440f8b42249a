#pragma once
// The words of `tumbleyard vox`, parsed without reading any model.
#include <optional>
#include <string>
#include <vector>

#include "voxel/jobs/DestructionData.h"
#include "voxel/jobs/MeshSettings.h"
#include "voxel/objects/VoxelSettings.h"

namespace ty::app {

inline constexpr int kVoxBadUsage = 2;
// The isolation origins by name, in IsolationOrigin order.
inline constexpr const char* kVoxOriginNames[] = {"XPos", "XNeg", "YPos", "YNeg",
                                                  "ZPos", "ZNeg", "None"};

struct VoxFailure {
    int code;
    std::string message;
};

struct VoxOptions {
    std::string command;
    std::string file;
    int model = 0;
    float scale = 1;
    MeshCalculationType mesher = MeshCalculationType::Simple;
    bool json = false;
    std::optional<DestructionData> shape;
    std::optional<IsoSettings::IsolationOrigin> origin;
};

// The words after "vox" (--help handled before); the exit code and one line for bad usage.
std::optional<VoxFailure> ParseVoxOptions(const std::vector<std::string>& args, VoxOptions& out);

}  // namespace ty::app
