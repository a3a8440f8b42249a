#pragma once
// The open map document of a map scene. It is loaded when the scene opens and
// kept in step with the editor while the player edits: every placement,
// deletion and clearing lands here at once, so a save never walks the scene.
// Entries keep the order in which their objects were first placed or loaded;
// each holds the pose its object had when it was last placed. Main thread only.
#include <string>

#include "game/maps/LevelDocument.h"
#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"

namespace ty {

class EditorObject;

class JsonSaveLoad : public Behaviour<JsonSaveLoad> {
public:
    static inline SceneSingleton<JsonSaveLoad> instance;

    bool isUE = false;      // authoring mode: nothing is read at start
    std::string sceneName;  // also the map's folder
    std::string fileName;   // the map file opened, without extension
    Level _Level;
    std::string filePath;
    std::string jsonString;

    void Awake() override;
    // Opens the map named by fileName before the first frame (play mode only).
    void Start() override;
    // Autosave on pause, resume and quit.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Makes `level` the open document, moves the spawner to its spawn point and
    // rebuilds its objects through the editor. Entries of an unknown kind or id
    // create nothing and stay in the document.
    void Load(const Level& level);
    // Reads filePath and loads it. A missing or broken file leaves the scene as
    // built with an empty document; openError() says why, and the autosave then
    // never writes over that file. False when nothing was loaded.
    bool OpenFile();
    const std::string& openError() const { return openError_; }

    // Writes the open document to filePath, with a fresh thumbnail and the
    // spawner's pose, atomically; the folder is made when missing. False (and
    // logged) when the file could not be written.
    bool Save();
    // filePath = <data>/<sceneName>/<mapName>.level, then Save(); fileName stays.
    bool SaveMap(const std::string& mapName);
    // Shipped maps (and a map that could not be opened) go to "<scene> AUTOSAVE";
    // a player's own map is written back to its file. Nothing before the map has
    // been read (Start or OpenFile).
    bool Autosave();
    // The autosave's target name for the map opened as fileName.
    std::string AutosaveName() const;
    // Base64 PNG of the spawner's thumbnail camera, 450 x 325; empty without one.
    std::string GetImageString();
    static constexpr int kThumbnailWidth = 450;
    static constexpr int kThumbnailHeight = 325;

    // Updates the entry with the object's uid in place, else appends one.
    void AddObject(const EditorObject& editorObject);
    // The first entry with `uid`; none: nothing.
    void RemoveObject(const std::string& uid);
    void ClearMap() { _Level.Objects.clear(); }

    // Position of the first entry with `uid`, or -1.
    int IndexOf(const std::string& uid) const;
    // Puts `entry` at `index` (clamped; -1 appends), for undo and redo.
    void InsertObject(const ObjectSpawned& entry, int index);

private:
    std::string DataDir() const;
    std::string openError_;
    bool opened_ = false;
};

}  // namespace ty
