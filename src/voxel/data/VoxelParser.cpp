#include "voxel/data/VoxelParser.h"

#include <filesystem>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "voxel/data/VoxelManager.h"

namespace ty {
namespace {

struct PackageFolder {
    std::string path;
};

// The error_code overload reports a missing or unreachable path as false instead of throwing.
bool IsFile(const std::string& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

VoxelParser::VoxelParser(const Engine& engine, const std::string& modelPath, int modelIndex,
                         bool editorMode_)
    : path(modelPath + ".vox"),
      folder(PackageDataFolder(engine)),
      index(modelIndex),
      editorMode(editorMode_) {}

void VoxelParser::SetPackageDataFolder(Engine& engine, std::string folder) {
    engine.State<PackageFolder>().path = std::move(folder);
}

const std::string& VoxelParser::PackageDataFolder(const Engine& engine) {
    static const std::string none;
    const PackageFolder* set = engine.FindState<PackageFolder>();
    return set ? set->path : none;
}

std::string VoxelParser::FullPath() const {
    if (folder.empty()) return path;
    return (std::filesystem::path(folder) / path).string();
}

std::unique_ptr<VoxelData> VoxelParser::ParseToVoxelData() {
    // The model pointer refers into this local, so the file must stay alive until FromModel has
    // copied what it needs.
    const std::optional<VoxFile> file = ReadVoxFile();
    const VoxModel* model = GetModelFromVoxFile(file);
    if (!model) return nullptr;
    return VoxelData::FromModel(*model);
}

std::optional<VoxFile> VoxelParser::ReadVoxFile() {
    return editorMode ? ReadVoxUsingIO() : ReadVoxUsingPFR();
}

std::optional<VoxFile> VoxelParser::ReadVoxUsingPFR() {
    VoxelManager* manager = VoxelManager::Instance();
    if (!manager) {
        Log::Error("There is no Voxel Manger in the scene, can't use PFR!");
        return std::nullopt;
    }
    if (!manager->pfrLoaded) manager->LoadPFR();
    if (!IsFile(FullPath())) {
        Log::Error("The file " + path + " does not exist!");
        return std::nullopt;
    }
    std::string error;
    std::optional<VoxFile> file = LoadVoxFromDataFolder(folder, path, &error);
    if (!file) Log::Error("Could not read " + path + ": " + error);
    return file;
}

std::optional<VoxFile> VoxelParser::ReadVoxUsingIO() {
    const std::string full = FullPath();
    if (!IsFile(full)) {
        Log::Error("Invalid Path, file does not exist");
        return std::nullopt;
    }
    std::string error;
    std::optional<VoxFile> file = LoadVoxFile(full, &error);
    if (!file) Log::Error("Could not read " + full + ": " + error);
    return file;
}

const VoxModel* VoxelParser::GetModelFromVoxFile(const std::optional<VoxFile>& file) const {
    if (!file) return nullptr;
    // The negative test comes first because the cast would turn -1 into a huge size. A file of 3
    // models accepts 0 to 2.
    if (index < 0 || static_cast<size_t>(index) >= file->models.size()) {
        Log::Error(
            "Invalid modelIndex, your index is too high and is not present in the vox file!");
        return nullptr;
    }
    return &file->models[static_cast<size_t>(index)];
}

// Ignores the parser's index and editorMode. The models are moved out of the local file, so the
// caller owns them and nothing points back here.
std::optional<std::vector<VoxModel>> VoxelParser::GetModels(std::string* error) const {
    const std::string full = FullPath();
    if (!IsFile(full)) {
        if (error) *error = "Invalid Path, file does not exist: " + full;
        return std::nullopt;
    }
    std::optional<VoxFile> file = LoadVoxFile(full, error);
    if (!file) return std::nullopt;
    return std::move(file->models);
}

}  // namespace ty
