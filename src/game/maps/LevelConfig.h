#pragma once
// The shipped maps of one map scene. They live in the package data folder as
// plain JSON, one file per map: maps/<scene>/<map name>.json.
#include <span>
#include <string>
#include <vector>

namespace ty {

struct LevelConfig {
    struct level {
        std::string levelName;  // file name without extension
        std::string jsonLevel;  // plain JSON of a Level, not yet Base64
    };
    std::string folder;  // the scene name, which is also its map folder
    std::vector<level> Levels;
};

// <packageDataDir>/maps
std::string ShippedMapsFolder(const std::string& packageDataDir);

// The shipped maps of `scene`, sorted by name; none when it has no folder.
// A file that cannot be read is logged and left out.
LevelConfig LoadLevelConfig(const std::string& packageDataDir, const std::string& scene);

// One config per scene of `scenes` that ships at least one map.
std::vector<LevelConfig> LoadLevelConfigs(const std::string& packageDataDir,
                                          std::span<const std::string> scenes);

}  // namespace ty
