#pragma once
// Taking in a map someone shared: the file is checked in full first (it
// decodes, names a map scene of this game, its objects are well formed, its
// thumbnail is a PNG no larger than the game renders), then copied byte for
// byte into its scene's folder under its own name. A shipped name is never
// taken or written over; a name already in the folder gets a numbered one.
// A bad file copies nothing. Main thread in the game; safe from any one thread.
#include <span>
#include <string>

namespace ty {

class Engine;

struct MapImport {
    bool ok = false;
    std::string scene;    // the map's scene (and folder)
    std::string mapName;  // the name it was copied under, without extension
    std::string message;  // one line for the player: what was done, or why not
};

MapImport ImportSharedMap(const std::string& dataDir, const std::string& path,
                          std::span<const std::string> knownScenes);

// Imports `path` into `engine`'s library; when that worked, the open map (if any)
// is autosaved, the new one becomes the map to open ("FileName") and its scene
// loads (through the level loader when there is one). The message goes to the
// notice banner either way.
MapImport OpenSharedMap(Engine& engine, const std::string& path,
                        std::span<const std::string> knownScenes);

}  // namespace ty
