#include "content/MapTools.h"

#include <algorithm>

#include "content/Scenes.h"
#include "game/maps/LevelTool.h"
#include "game/maps/MapFolders.h"
#include "platform/core/Engine.h"
#include "platform/io/DataPaths.h"

namespace ty::content {

std::vector<std::string> MapSceneNames() {
    // Registering builds nothing: the scenes are only named here.
    Engine engine;
    RegisterScenes(engine);
    std::vector<std::string> names = engine.SceneNames();
    std::erase_if(names, [](const std::string& n) {
        return n == kFirstScene || n == "MainMenu" || n == kTestScene;
    });
    return names;
}

void UseMapFolders(Engine& engine, const DataPaths& paths) {
    MapFolders::Set(engine, {paths.persistentDataDir, paths.packageDataDir});
}

const char* LevelCommandUsage() { return LevelToolUsage(); }

int RunLevelCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunLevelTool(args, MapSceneNames(), out, err);
}

}  // namespace ty::content
