#pragma once
// Undo and redo of editor edits. A step says, for every object it touched (by
// uid), what the map held before and after it: the document entry and its
// position in the document's array, or nothing; and the spawn point's pose
// when it moved. Steps name objects by uid only, never by reference, so they
// outlive the objects (deleted, cleared, destroyed during play) and apply to
// whatever object carries that uid when they are replayed. The editor
// controller records and replays them; this is only the bounded list.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "game/maps/LevelDocument.h"
#include "platform/core/math/Quaternion.h"

namespace ty {

enum class EditKind { Spawn, Copy, Move, Delete, Clear };

// One placed object as the map knows it.
struct PlacedState {
    ObjectSpawned entry;
    int index = -1;  // in the document's objects; -1: no document
};

// World pose of the spawn point.
struct SpawnPose {
    Vector3 position;
    Quaternion rotation;
};

struct EditStep {
    EditKind kind = EditKind::Move;
    std::vector<std::string> uids;    // every object the step touched
    std::vector<PlacedState> before;  // those of `uids` present before it, by index
    std::vector<PlacedState> after;   // and after it
    std::optional<SpawnPose> spawnBefore, spawnAfter;  // set when the spawn point moved
};

class EditHistory {
public:
    static constexpr size_t kDefaultDepth = 200;

    explicit EditHistory(size_t maxDepth = kDefaultDepth) : maxDepth_(maxDepth ? maxDepth : 1) {}

    // Drops every step that could be redone, then the oldest beyond the depth.
    void Push(EditStep step);
    // The step to undo (the cursor moves back over it), or null.
    const EditStep* StepBack();
    // The step to redo (the cursor moves forward over it), or null.
    const EditStep* StepForward();
    void Clear();

    bool CanUndo() const { return cursor_ > 0; }
    bool CanRedo() const { return cursor_ < steps_.size(); }
    size_t undoCount() const { return cursor_; }
    size_t redoCount() const { return steps_.size() - cursor_; }
    size_t maxDepth() const { return maxDepth_; }

private:
    std::deque<EditStep> steps_;
    size_t cursor_ = 0;  // steps before it are done
    size_t maxDepth_;
};

}  // namespace ty
