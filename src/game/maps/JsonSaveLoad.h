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

    void Awake() override { instance.Claim(*this); }

    // Makes `level` the open document, moves the spawner to its spawn point and
    // rebuilds its objects through the editor. Entries of an unknown kind or id
    // create nothing and stay in the document.
    void Load(const Level& level);
    // Save(), SaveMap(mapName), the thumbnail and the autosave join with the map file codec.

    // Updates the entry with the object's uid in place, else appends one.
    void AddObject(const EditorObject& editorObject);
    // The first entry with `uid`; none: nothing.
    void RemoveObject(const std::string& uid);
    void ClearMap() { _Level.Objects.clear(); }

    // Position of the first entry with `uid`, or -1.
    int IndexOf(const std::string& uid) const;
    // Puts `entry` at `index` (clamped; -1 appends), for undo and redo.
    void InsertObject(const ObjectSpawned& entry, int index);
};

}  // namespace ty
