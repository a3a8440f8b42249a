#pragma once
// Reads one model of a .vox file shipped in an engine's package data folder
// and builds its grid. Short-lived; main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/VoxReader.h"
#include "voxel/data/VoxelData.h"

namespace ty {

class Engine;

class VoxelParser {
public:
    // `modelPath` is relative to `engine`'s package data folder, without ".vox".
    VoxelParser(const Engine& engine, const std::string& modelPath, int modelIndex,
                bool editorMode);

    // The folder the engine's parsers read from; the app and content set it per engine.
    static void SetPackageDataFolder(Engine& engine, std::string folder);
    // Empty until set: model paths are then relative to the working directory.
    static const std::string& PackageDataFolder(const Engine& engine);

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
    // The engine's package data folder when the parser was made.
    std::string folder;
    int index = 0;
    bool editorMode = false;

private:
    std::string FullPath() const;
};

}  // namespace ty
