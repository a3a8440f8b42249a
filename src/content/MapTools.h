#pragma once
// What the app needs of the map storage, which it may not reach directly:
// the map scenes of this build, the folders the game keeps maps in, and the
// `level` tool run against those scenes.
#include <iosfwd>
#include <string>
#include <vector>

namespace ty {
class Engine;
struct DataPaths;
}  // namespace ty

namespace ty::content {

// What became of a shared map file (see ImportMapFile).
struct MapImport {
    bool ok = false;
    std::string scene;    // the map's scene
    std::string mapName;  // the name it was copied under
    std::string message;  // one line: what was done, or why not
};

// Registered scenes a map can be made for: all but the menus and the test scene.
std::vector<std::string> MapSceneNames();
// The same, of the scenes registered with `engine`.
std::vector<std::string> MapSceneNames(const Engine& engine);

// Checks the shared map file at `path` in full and copies it into its scene's
// folder of `engine`'s library (see ImportSharedMap).
MapImport ImportMapFile(Engine& engine, const std::string& path);
// Writes every shipped map missing from `engine`'s library, as the main menu
// does when it starts (a run straight into a map scene never passes it).
void InstallShippedMaps(Engine& engine);
// The notice banner's message, logged as a warning when it tells of a problem.
void ShowNotice(const std::string& message, bool problem);
// The map the next map scene opens (the "FileName" setting).
void ChooseMap(Engine& engine, const std::string& mapName);

// Tells the engine's map storage where the library and the shipped maps are.
void UseMapFolders(Engine& engine, const DataPaths& paths);

// The usage lines and the tool of `tumbleyard level`.
const char* LevelCommandUsage();
int RunLevelCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ty::content
