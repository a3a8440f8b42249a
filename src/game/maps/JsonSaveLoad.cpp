#include "game/maps/JsonSaveLoad.h"

#include <algorithm>

#include "game/editor/EditorController.h"
#include "game/editor/EditorObject.h"
#include "game/editor/Spawner.h"

namespace ty {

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

}  // namespace ty
