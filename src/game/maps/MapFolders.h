#pragma once
// Where one engine's maps are: the persistent data directory that holds the
// map library and the package data folder that holds the shipped maps. Set
// once by the app; unset folders read as empty (the current directory).
#include <string>

namespace ty {

class Engine;

struct MapFolders {
    std::string persistentDataDir;
    std::string packageDataDir;

    static void Set(Engine& engine, MapFolders folders);
    static const MapFolders& Of(const Engine& engine);
};

}  // namespace ty
