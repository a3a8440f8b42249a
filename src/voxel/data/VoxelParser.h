#pragma once
// Reads one model of a .vox file shipped in the package data folder and
// builds its grid. Short-lived; main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/VoxReader.h"
#include "voxel/data/VoxelData.h"

namespace ty {

class VoxelParser {
public:
    // `modelPath` is relative to the package data folder, without ".vox".
    VoxelParser(const std::string& modelPath, int modelIndex, bool editorMode);

    // The package data folder every parser reads from; the app sets it at start-up.
    static void SetPackageDataFolder(std::string folder);
    static const std::string& PackageDataFolder();

    // Null after a logged error when the file, the model or the grid cannot be had.
    std::unique_ptr<VoxelData> ParseToVoxelData();
    // Through the package reader at run time, through the file system in editor mode.
    std::optional<VoxFile> ReadVoxFile();
    std::optional<VoxFile> ReadVoxUsingPFR();
    std::optional<VoxFile> ReadVoxUsingIO();
    // Model `index` of the file; null (logged) when there is no file or no such model.
    const VoxModel* GetModelFromVoxFile(const std::optional<VoxFile>& file) const;
    // Every model of the file, read through the file system (authoring aid). A missing
    // or unreadable file gives nullopt and the reason in `error`, without logging.
    std::optional<std::vector<VoxModel>> GetModels(std::string* error = nullptr) const;

    // modelPath + ".vox".
    std::string path;
    int index = 0;
    bool editorMode = false;

private:
    std::string FullPath() const;
};

}  // namespace ty
