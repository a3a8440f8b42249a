#include "game/maps/MapImport.h"

#include <vector>

#include "game/flow/LevelLoader.h"
#include "game/flow/NoticeBanner.h"
#include "game/maps/JsonSaveLoad.h"
#include "game/maps/LevelCheck.h"
#include "game/maps/LevelCodec.h"
#include "game/maps/MapFolders.h"
#include "game/maps/MapLibrary.h"
#include "game/maps/MapNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/QuoteText.h"
#include "platform/io/Files.h"
#include "platform/io/SettingsStore.h"

namespace ty {
namespace {

// The file's name without its folder and one trailing ".level".
std::string StemOf(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    const std::string ext = kLevelExtension;
    if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
        name.erase(name.size() - ext.size());
    return name;
}

}  // namespace

MapImport ImportSharedMap(const std::string& dataDir, const std::string& path,
                          std::span<const std::string> knownScenes) {
    MapImport r;
    auto refuse = [&](const std::string& why) {
        r.message = "Map not imported: " + why;
        return r;
    };
    if (dataDir.empty()) return refuse("there is no map folder to copy it into");
    std::string error;
    std::optional<std::string> text = ReadLevelFileText(path, &error);
    if (!text) return refuse(error);
    std::optional<Level> level = DecodeLevelFile(*text, &error);
    if (!level) return refuse(QuoteText(path) + ": " + error);
    if (auto why = CheckLevel(*level, knownScenes)) return refuse(QuoteText(path) + ": " + *why);

    std::vector<std::string> taken;
    for (const std::string& file : GetFilesInDirectory(dataDir, level->Scene, true))
        taken.push_back(file.substr(0, file.size() - std::string(kLevelExtension).size()));
    const std::string name = FreeMapName(StemOf(path), taken);
    if (!files::CreateDirectory(MapFolder(dataDir, level->Scene)))
        return refuse("cannot create the folder of " + level->Scene);
    const std::string target = MapFilePath(dataDir, level->Scene, name);
    // The very bytes that were checked, so the copy is the map that was shared.
    if (!files::WriteText(target, *text)) return refuse("cannot write " + QuoteText(target));
    r.ok = true;
    r.scene = level->Scene;
    r.mapName = name;
    r.message = "Map imported into " + r.scene + " as " + QuoteText(name);
    return r;
}

MapImport OpenSharedMap(Engine& engine, const std::string& path,
                        std::span<const std::string> knownScenes) {
    MapImport r = ImportSharedMap(MapFolders::Of(engine).persistentDataDir, path, knownScenes);
    NoticeBanner::Post(r.message, !r.ok);
    if (!r.ok) return r;
    // Leaving the open map for the dropped one keeps its edits, as a pause would.
    if (JsonSaveLoad* doc = JsonSaveLoad::instance.get()) doc->Autosave();
    if (SettingsStore* s = engine.settings()) s->SetString("FileName", r.mapName);
    LevelLoader::Load(engine, r.scene);
    return r;
}

}  // namespace ty
