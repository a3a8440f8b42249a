#include "game/maps/FileChecker.h"

#include "game/maps/MapFolders.h"
#include "game/maps/MapLibrary.h"
#include "game/maps/MapNames.h"
#include "game/menus/MainMenuUI.h"
#include "platform/core/FailSoft.h"

namespace ty {

void FileChecker::Start() {
    for (const LevelConfig& config : defaultLevels) Init(config);
}

void FileChecker::LoadShippedLevels() {
    defaultLevels =
        LoadLevelConfigs(MapFolders::Of(engine()).packageDataDir, engine().SceneNames());
}

std::string FileChecker::DataDir() const {
    const std::string& dir = MapFolders::Of(engine()).persistentDataDir;
    if (dir.empty())
        TY_WARN_ONCE(this, "FileChecker: no persistent data directory; maps are not touched");
    return dir;
}

void FileChecker::Init(const LevelConfig& config) {
    const std::string dir = DataDir();
    if (!dir.empty()) InstallDefaultLevels(dir, config);
}

int FileChecker::GetCountFiles(const std::string& sceneName) const {
    const std::string dir = DataDir();
    return dir.empty() ? 1 : ty::GetCountFiles(dir, sceneName);
}

bool FileChecker::IsContainsDefaultType(const std::string& fileName) {
    return ty::IsContainsDefaultType(fileName);
}

std::vector<std::string> FileChecker::GetFilesInDirectory(const std::string& sceneName,
                                                          bool withDefault) const {
    const std::string dir = DataDir();
    if (dir.empty()) return {};
    return ty::GetFilesInDirectory(dir, sceneName, withDefault);
}

std::string FileChecker::GetJsonFile(const std::string& fileName) const {
    const std::string dir = DataDir();
    MainMenuUI* menu = MainMenuUI::instance.get();
    if (dir.empty() || !menu) return "";
    return ty::GetJsonFile(dir, menu->currentSceneSelected, fileName);
}

}  // namespace ty
