#include "game/maps/LevelConfig.h"

#include "game/maps/LevelCodec.h"
#include "platform/core/Log.h"
#include "platform/core/QuoteText.h"
#include "platform/io/Files.h"

namespace ty {

std::string ShippedMapsFolder(const std::string& packageDataDir) {
    return packageDataDir + "/maps";
}

LevelConfig LoadLevelConfig(const std::string& packageDataDir, const std::string& scene) {
    LevelConfig config;
    config.folder = scene;
    const std::string dir = ShippedMapsFolder(packageDataDir) + "/" + scene;
    for (const std::string& path : files::ListFiles(dir, "*.json")) {
        std::string error;
        auto text = files::ReadText(path, &error, kMaxLevelFileBytes);
        if (!text) {
            Log::Error("Shipped map " + QuoteText(path) + " cannot be read: " + error);
            continue;
        }
        std::string name = path.substr(path.rfind('/') + 1);
        name.resize(name.size() - 5);  // ".json"
        config.Levels.push_back({std::move(name), std::move(*text)});
    }
    return config;
}

std::vector<LevelConfig> LoadLevelConfigs(const std::string& packageDataDir,
                                          std::span<const std::string> scenes) {
    std::vector<LevelConfig> out;
    for (const std::string& scene : scenes) {
        LevelConfig config = LoadLevelConfig(packageDataDir, scene);
        if (!config.Levels.empty()) out.push_back(std::move(config));
    }
    return out;
}

}  // namespace ty
