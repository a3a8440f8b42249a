#pragma once
// The map library on disk: one folder per map scene under the persistent data
// directory, holding <map name>.level files. Plain functions over a data
// directory, so tools and tests need no scene; FileChecker wraps them for the
// menus. Main thread in the game; safe from any one thread.
#include <string>
#include <vector>

#include "game/maps/LevelConfig.h"

namespace ty {

std::string MapFolder(const std::string& dataDir, const std::string& scene);
// <dataDir>/<scene>/<mapName>.level
std::string MapFilePath(const std::string& dataDir, const std::string& scene,
                        const std::string& mapName);

// Writes each shipped map of `config` that is missing from its folder,
// logging "Create File <name>.level"; an existing file is never touched, so
// autosaves and own maps survive and a deleted shipped map comes back. The
// file holds the map as the game writes it (compact JSON), so a shipped map
// whose JSON does not decode is logged and not written. Returns how many
// files were written.
int InstallDefaultLevels(const std::string& dataDir, const LevelConfig& config);

// The player's own maps in the scene's folder; a missing folder counts 1.
int GetCountFiles(const std::string& dataDir, const std::string& scene);

// Names with extension of the folder's .level files, sorted by name; shipped
// names only `withDefault`. A missing folder has none.
std::vector<std::string> GetFilesInDirectory(const std::string& dataDir, const std::string& scene,
                                             bool withDefault);

// The JSON text of <scene>/<fileName>.level; empty when it is missing, and
// empty (logged) when it does not decode.
std::string GetJsonFile(const std::string& dataDir, const std::string& scene,
                        const std::string& fileName);

}  // namespace ty
