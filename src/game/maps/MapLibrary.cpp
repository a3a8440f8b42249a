#include "game/maps/MapLibrary.h"

#include "game/maps/LevelCodec.h"
#include "game/maps/MapNames.h"
#include "platform/core/Log.h"
#include "platform/core/QuoteText.h"
#include "platform/io/Files.h"

namespace ty {

std::string MapFolder(const std::string& dataDir, const std::string& scene) {
    return dataDir + "/" + scene;
}

std::string MapFilePath(const std::string& dataDir, const std::string& scene,
                        const std::string& mapName) {
    return MapFolder(dataDir, scene) + "/" + mapName + kLevelExtension;
}

int InstallDefaultLevels(const std::string& dataDir, const LevelConfig& config) {
    const std::string folder = MapFolder(dataDir, config.folder);
    if (!files::CreateDirectory(folder)) {
        Log::Error("Cannot create the map folder " + QuoteText(folder));
        return 0;
    }
    int written = 0;
    for (const LevelConfig::level& entry : config.Levels) {
        const std::string path = MapFilePath(dataDir, config.folder, entry.levelName);
        if (files::Exists(path)) continue;
        std::string error;
        auto level = LevelFromJson(entry.jsonLevel, &error);
        if (!level) {
            Log::Error("Shipped map " + QuoteText(entry.levelName) + " is not installed: " + error);
            continue;
        }
        Log::Info("Create File " + entry.levelName + kLevelExtension);
        if (files::WriteText(path, EncodeLevelFile(*level))) ++written;
    }
    return written;
}

std::vector<std::string> GetFilesInDirectory(const std::string& dataDir, const std::string& scene,
                                             bool withDefault) {
    const std::string folder = MapFolder(dataDir, scene);
    std::vector<std::string> names;
    for (const std::string& path : files::ListFiles(folder, std::string("*") + kLevelExtension)) {
        std::string name = path.substr(path.rfind('/') + 1);
        if (withDefault || !IsContainsDefaultType(name)) names.push_back(std::move(name));
    }
    return names;
}

int GetCountFiles(const std::string& dataDir, const std::string& scene) {
    if (!files::DirectoryExists(MapFolder(dataDir, scene))) return 1;
    return int(GetFilesInDirectory(dataDir, scene, false).size());
}

std::string GetJsonFile(const std::string& dataDir, const std::string& scene,
                        const std::string& fileName) {
    const std::string path = MapFilePath(dataDir, scene, fileName);
    if (!files::Exists(path)) return "";
    std::string error;
    auto text = ReadLevelFileText(path, &error);
    if (!text) {
        Log::Warning("Map file cannot be read: " + error);
        return "";
    }
    auto json = LevelFileJson(*text, &error);
    if (!json) {
        Log::Warning("Map file " + QuoteText(path) + " does not decode: " + error);
        return "";
    }
    return std::move(*json);
}

}  // namespace ty
