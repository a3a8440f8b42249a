#include "voxel/data/VoxelSource.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/VoxReader.h"
#include "voxel/data/VoxelManager.h"
#include "voxel/data/VoxelParser.h"
#include "voxel/objects/VoxelObjBase.h"

namespace ty {

void VoxDataProvider::FindTarget() { targetObj = Ref<VoxelObjBase>(GetComponent<VoxelObjBase>()); }

void VoxDataProvider::VisitRefs(RefRemapper& r) { r(targetObj); }

void VoxDataProvider::Start() {
    FindTarget();
    Load(false);
}

void VoxDataProvider::Load(bool editorMode) {
    FindTarget();
    if (editorMode && targetObj) targetObj->Clear();
}

void VoxDataProvider::Clear() {
    FindTarget();
    if (targetObj) targetObj->Clear();
}

// Load is virtual, so this reloads through the derived source, in run-time mode.
void VoxDataProvider::ResetVoxelObject() {
    Clear();
    Load(false);
}

void VoxFileDataProvider::Load(bool editorMode) {
    VoxDataProvider::Load(editorMode);
    const bool blank = std::all_of(modelPath.begin(), modelPath.end(),
                                   [](unsigned char c) { return std::isspace(c) != 0; });
    if (blank) {
        Log::Warning("Model path is empty! (" + gameObject().name + ")");
        return;
    }
    if (modelIndex < 0) {
        Log::Warning("Model index can not be smaller than zero! (" + gameObject().name + ")");
        return;
    }
    if (!targetObj) {
        Log::Error("No voxel object beside the voxel source on " + gameObject().name);
        return;
    }
    if (!editorMode && useModelCaching) {
        VoxelManager* manager = VoxelManager::Instance();
        std::unique_ptr<VoxelData> grid =
            manager ? manager->LoadAndCacheVoxFile(modelPath, modelIndex) : nullptr;
        targetObj->AssignVoxelData(std::move(grid), false);
        return;
    }
    VoxelParser parser(engine(), modelPath, modelIndex, editorMode);
    if (std::unique_ptr<VoxelData> grid = parser.ParseToVoxelData())
        targetObj->AssignVoxelData(std::move(grid), editorMode);
}

Routine VoxFileDataProvider::LoadFileUsingWebRequest() {
    const std::string relative = modelPath + ".vox";
    const std::filesystem::path full =
        std::filesystem::path(VoxelParser::PackageDataFolder(engine())) / relative;
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(full, std::ios::binary);
        if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    co_await NextFrame{};  // the request completes in a later frame
    std::string error;
    std::optional<VoxFile> file;
    if (!bytes.empty()) file = ParseVox(bytes, &error);
    if (!file) {
        Log::Error("Error reading vox file (" + gameObject().name + ")");
        co_return;
    }
    if (modelIndex < 0 || static_cast<size_t>(modelIndex) >= file->models.size()) {
        Log::Error(
            "Invalid modelIndex, your index is too high and is not present in the vox file!");
        co_return;
    }
    FindTarget();
    if (targetObj)
        targetObj->AssignVoxelData(
            VoxelData::FromModel(file->models[static_cast<size_t>(modelIndex)]), false);
}

void VoxCubeDataProvider::Load(bool editorMode) {
    VoxDataProvider::Load(editorMode);
    if (!targetObj) {
        Log::Error("No voxel object beside the voxel source on " + gameObject().name);
        return;
    }
    // A negative size becomes 0 and gives a grid without cells. The default of 30 gives 27000
    // solid cells, all using palette entry 0.
    const int n = std::max(0, cubeSize);
    std::vector<Voxel> cells(static_cast<size_t>(n) * n * n, Voxel(0, 1));
    const Color palette[1] = {cubeColor};
    targetObj->AssignVoxelData(std::make_unique<VoxelData>(cells, palette, Vector3Int(n, n, n)),
                               editorMode);
}

}  // namespace ty
