#include "game/maps/JsonSaveLoad.h"

#include <algorithm>
#include <filesystem>

#include "game/editor/EditorController.h"
#include "game/editor/EditorObject.h"
#include "game/editor/Spawner.h"
#include "game/flow/NoticeBanner.h"
#include "game/maps/LevelCodec.h"
#include "game/maps/MapFolders.h"
#include "game/maps/MapLibrary.h"
#include "game/maps/MapNames.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/QuoteText.h"
#include "platform/io/Base64.h"
#include "platform/io/Files.h"
#include "platform/io/Png.h"
#include "platform/io/SettingsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"

namespace ty {

void JsonSaveLoad::Awake() {
    instance.Claim(*this);
    if (isUE) return;
    SettingsStore* settings = engine().settings();
    fileName = settings ? settings->GetString("FileName") : std::string();
}

void JsonSaveLoad::Start() {
    opened_ = true;
    if (isUE || fileName.empty()) return;
    filePath = MapFilePath(DataDir(), sceneName, fileName);
    OpenFile();
}

std::string JsonSaveLoad::DataDir() const {
    return MapFolders::Of(const_cast<JsonSaveLoad*>(this)->engine()).persistentDataDir;
}

bool JsonSaveLoad::OpenFile() {
    opened_ = true;
    std::string error;
    std::vector<std::string> warnings;
    std::optional<Level> level = ReadLevelFile(filePath, &error, &warnings);
    for (const std::string& w : warnings) Log::Warning("map '" + fileName + "': " + w);
    if (!level) {
        openError_ = "Map '" + fileName + "' could not be opened: " + error;
        Log::Warning(openError_);
        // The scene plays empty; the player is told why instead of wondering, without
        // the file's path, which says nothing to them.
        const std::string where = QuoteText(filePath) + ": ";
        if (error.rfind(where, 0) == 0) error.erase(0, where.size());
        if (NoticeBanner* banner = NoticeBanner::instance.get())
            banner->Show("Map '" + fileName + "' could not be opened: " + error);
        _Level = Level{};
        return false;
    }
    openError_.clear();
    jsonString = LevelToJson(*level);
    Load(*level);
    return true;
}

void JsonSaveLoad::Load(const Level& level) {
    _Level = level;
    if (Spawner* spawner = Spawner::instance.get())
        spawner->Init(_Level.Spawner.pos, _Level.Spawner.rot);
    EditorController* editor = EditorController::instance.get();
    if (!editor) return;
    editor->ForgetHistory();
    // A copy: spawning may run hooks, and the list is the document's to keep.
    const auto entries = _Level.Objects;
    for (const ObjectSpawned& o : entries)
        editor->SpawnObjectSaved(o.id, o.uid, o.type, o.pos, o.rot);
}

void JsonSaveLoad::AddObject(const EditorObject& editorObject) {
    ObjectSpawned entry = editorObject.ToEntry();
    int i = IndexOf(entry.uid);
    if (i < 0) {
        _Level.Objects.push_back(std::move(entry));
        return;
    }
    ObjectSpawned& kept = _Level.Objects[static_cast<size_t>(i)];
    kept.pos = entry.pos;
    kept.rot = entry.rot;
}

void JsonSaveLoad::RemoveObject(const std::string& uid) {
    int i = IndexOf(uid);
    if (i >= 0) _Level.Objects.erase(_Level.Objects.begin() + i);
}

int JsonSaveLoad::IndexOf(const std::string& uid) const {
    auto it = std::find_if(_Level.Objects.begin(), _Level.Objects.end(),
                           [&](const ObjectSpawned& o) { return o.uid == uid; });
    return it == _Level.Objects.end() ? -1 : static_cast<int>(it - _Level.Objects.begin());
}

void JsonSaveLoad::InsertObject(const ObjectSpawned& entry, int index) {
    auto& list = _Level.Objects;
    size_t at = index < 0 ? list.size() : std::min(static_cast<size_t>(index), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), entry);
}

std::string JsonSaveLoad::AutosaveName() const {
    // A map that could not be read is kept as it is for the player to recover.
    if (fileName.empty() || !openError_.empty() || IsContainsDefaultType(fileName))
        return sceneName + " AUTOSAVE";
    return fileName;
}

bool JsonSaveLoad::Autosave() {
    // A pause that comes before the map is read (the window's first focus change
    // can) would write the still empty document over the player's map.
    if (!opened_) return false;
    return SaveMap(AutosaveName());
}

void JsonSaveLoad::OnApplicationPause(bool) { Autosave(); }

void JsonSaveLoad::OnApplicationQuit() { Autosave(); }

bool JsonSaveLoad::SaveMap(const std::string& mapName) {
    filePath = MapFilePath(DataDir(), sceneName, mapName);
    return Save();
}

bool JsonSaveLoad::Save() {
    if (filePath.empty()) {
        Log::Warning("map not saved: no file chosen");
        return false;
    }
    // Without a data folder the path would start at the file-system root.
    if (DataDir().empty() && !isUE) {
        Log::Warning("map not saved: no persistent data directory");
        return false;
    }
    // No camera to draw with (or nothing drawn): the old thumbnail stays.
    if (std::string image = GetImageString(); !image.empty()) _Level.LevelImage = std::move(image);
    _Level.Scene = sceneName;
    if (Spawner* spawner = Spawner::instance.get()) {
        _Level.Spawner.pos = spawner->transform().position();
        _Level.Spawner.rot = spawner->transform().localEulerAngles();
    }
    jsonString = LevelToJson(_Level);
    const std::string folder = MapFolder(DataDir(), sceneName);
    if (!files::CreateDirectory(folder)) {
        Log::Error("map not saved: cannot create the folder " + folder);
        return false;
    }
    std::string why;
    if (!files::TryWriteText(filePath, EncodeLevelText(jsonString), &why)) {
        // The old file is still whole; the player hears why the new one is not there.
        NoticeBanner::Post("Map '" + std::filesystem::path(filePath).stem().string() +
                           "' could not be saved: " + why);
        return false;
    }
    Log::Info("map saved: " + filePath);
    return true;
}

std::string JsonSaveLoad::GetImageString() {
    Spawner* spawner = Spawner::instance.get();
    GameObject* camObj = spawner ? spawner->_ScreenShootCamera.get() : nullptr;
    Camera* cam = camObj ? camObj->GetComponent<Camera>() : nullptr;
    if (!cam) return {};
    auto target = std::make_shared<RenderTexture>(kThumbnailWidth, kThumbnailHeight);
    cam->targetTexture = target;
    cam->Render();
    cam->targetTexture = nullptr;
    std::vector<uint8_t> png = EncodePng(target->ReadPixels());
    return png.empty() ? std::string() : Base64Encode(png);
}

}  // namespace ty
