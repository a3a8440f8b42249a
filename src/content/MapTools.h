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

// Registered scenes a map can be made for: all but the menus and the test scene.
std::vector<std::string> MapSceneNames();

// Tells the engine's map storage where the library and the shipped maps are.
void UseMapFolders(Engine& engine, const DataPaths& paths);

// The usage lines and the tool of `tumbleyard level`.
const char* LevelCommandUsage();
int RunLevelCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ty::content
