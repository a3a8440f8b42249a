#include "content/MapTools.h"

#include <algorithm>

#include "content/Scenes.h"
#include "game/flow/NoticeBanner.h"
#include "game/maps/LevelConfig.h"
#include "game/maps/LevelTool.h"
#include "game/maps/MapFolders.h"
#include "game/maps/MapImport.h"
#include "game/maps/MapLibrary.h"
#include "platform/core/Engine.h"
#include "platform/io/DataPaths.h"
#include "platform/io/SettingsStore.h"

namespace ty::content {

std::vector<std::string> MapSceneNames(const Engine& engine) {
    std::vector<std::string> names = engine.SceneNames();
    std::erase_if(names, [](const std::string& n) {
        return n == kFirstScene || n == "MainMenu" || n == kTestScene;
    });
    return names;
}

std::vector<std::string> MapSceneNames() {
    // Registering builds nothing: the scenes are only named here.
    Engine engine;
    RegisterScenes(engine);
    return MapSceneNames(engine);
}

MapImport ImportMapFile(Engine& engine, const std::string& path) {
    ty::MapImport r =
        ImportSharedMap(MapFolders::Of(engine).persistentDataDir, path, MapSceneNames(engine));
    return {r.ok, r.scene, r.mapName, r.message};
}

void InstallShippedMaps(Engine& engine) {
    const MapFolders& f = MapFolders::Of(engine);
    if (f.persistentDataDir.empty()) return;
    for (const LevelConfig& config : LoadLevelConfigs(f.packageDataDir, MapSceneNames(engine)))
        InstallDefaultLevels(f.persistentDataDir, config);
}

void ShowNotice(const std::string& message, bool problem) { NoticeBanner::Post(message, problem); }

void ChooseMap(Engine& engine, const std::string& mapName) {
    if (SettingsStore* s = engine.settings()) s->SetString("FileName", mapName);
}

void UseMapFolders(Engine& engine, const DataPaths& paths) {
    MapFolders::Set(engine, {paths.persistentDataDir, paths.packageDataDir});
}

const char* LevelCommandUsage() { return LevelToolUsage(); }

int RunLevelCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunLevelTool(args, MapSceneNames(), out, err);
}

}  // namespace ty::content
