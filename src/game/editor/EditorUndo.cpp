// The undo history of the editor controller: recording a carry as one step
// when it ends, and replaying steps onto the scene and the document.
#include <algorithm>

#include "game/editor/EditorController.h"
#include "game/editor/EditorObject.h"
#include "game/editor/Spawner.h"
#include "game/maps/JsonSaveLoad.h"

namespace ty {
namespace {

bool SameEntry(const ObjectSpawned& a, const ObjectSpawned& b) {
    return a.id == b.id && a.type == b.type && a.uid == b.uid && a.pos == b.pos && a.rot == b.rot;
}

bool SamePose(const SpawnPose& a, const SpawnPose& b) {
    return a.position == b.position && a.rotation == b.rotation;
}

}  // namespace

std::optional<PlacedState> EditorController::PlacedStateOf(const EditorObject& object) const {
    if (const JsonSaveLoad* doc = JsonSaveLoad::instance.get()) {
        int i = doc->IndexOf(object.uid);
        if (i < 0) return std::nullopt;
        return PlacedState{doc->_Level.Objects[static_cast<size_t>(i)], i};
    }
    return PlacedState{object.ToEntry(), -1};
}

std::optional<SpawnPose> EditorController::SpawnPoseNow() const {
    const Spawner* s = Spawner::instance.get();
    if (!s) return std::nullopt;
    return SpawnPose{s->transform().position(), s->transform().rotation()};
}

void EditorController::RecordCarry(const EditorObject& object, bool placed) {
    if (!carry_) return;
    Carry carry = std::move(*carry_);
    carry_.reset();
    EditStep step;
    if (object.isSpawnPoint()) {
        std::optional<SpawnPose> now = SpawnPoseNow();
        if (!placed || !carry.spawnBefore || !now || SamePose(*carry.spawnBefore, *now)) return;
        step.kind = EditKind::Move;
        step.spawnBefore = carry.spawnBefore;
        step.spawnAfter = now;
        history_.Push(std::move(step));
        return;
    }
    std::optional<PlacedState> after;
    if (placed) after = PlacedStateOf(object);
    const std::optional<PlacedState>& before = carry.before;
    if (!before && !after) return;
    if (before && after && before->index == after->index && SameEntry(before->entry, after->entry))
        return;
    step.kind = !placed ? EditKind::Delete : before ? EditKind::Move : carry.kind;
    step.uids.push_back(object.uid);
    if (before) step.before.push_back(*before);
    if (after) step.after.push_back(*after);
    history_.Push(std::move(step));
}

void EditorController::Apply(const EditStep& step, bool forward) {
    const std::vector<PlacedState>& target = forward ? step.after : step.before;
    if (JsonSaveLoad* doc = JsonSaveLoad::instance.get()) {
        for (const std::string& uid : step.uids) doc->RemoveObject(uid);
        // Ascending positions rebuild the array as it was: the rest of it is unchanged.
        std::vector<PlacedState> sorted = target;
        std::stable_sort(
            sorted.begin(), sorted.end(),
            [](const PlacedState& a, const PlacedState& b) { return a.index < b.index; });
        for (const PlacedState& s : sorted) doc->InsertObject(s.entry, s.index);
    }
    for (const std::string& uid : step.uids) {
        bool stays = std::any_of(target.begin(), target.end(),
                                 [&](const PlacedState& s) { return s.entry.uid == uid; });
        if (!stays)
            if (EditorObject* eo = FindPlaced(uid)) Discard(eo->gameObject());
    }
    for (const PlacedState& s : target) {
        const ObjectSpawned& e = s.entry;
        // Play may have destroyed it since; it comes back from its template.
        if (EditorObject* eo = FindPlaced(e.uid)) {
            eo->transform().setLocalPosition(e.pos);
            eo->transform().setLocalRotation(Quaternion::Euler(e.rot));
        } else {
            SpawnObjectSaved(e.id, e.uid, e.type, e.pos, e.rot);
        }
    }
    const std::optional<SpawnPose>& spawn = forward ? step.spawnAfter : step.spawnBefore;
    if (Spawner* s = Spawner::instance.get(); spawn && s)
        s->transform().SetPositionAndRotation(spawn->position, spawn->rotation);
    MarkNeedSave();
}

bool EditorController::Undo() {
    if (isObjectSelected()) {
        PlaceObject();
        if (isObjectSelected()) return false;
    }
    const EditStep* step = history_.StepBack();
    if (!step) return false;
    Apply(*step, false);
    return true;
}

bool EditorController::Redo() {
    if (isObjectSelected()) return false;
    const EditStep* step = history_.StepForward();
    if (!step) return false;
    Apply(*step, true);
    return true;
}

void EditorController::ForgetHistory() { history_.Clear(); }

}  // namespace ty
