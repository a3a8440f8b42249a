#pragma once
// One recorded ragdoll run: per fixed step the quantised transforms of the
// bodies that moved, and what happened on that step (score, bone cracks, lost
// voxel cells, fragments, sounds started). Plain data: the recorder fills it, the file codec
// stores it, playback walks it.
#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/ScoreLedger.h"
#include "platform/core/Math.h"

namespace ty::replay {

// Millimetres; a run never leaves a few kilometres of the origin.
inline constexpr float kPositionStep = 0.001f;
// Quaternion components in 1/32767.
inline constexpr float kRotationScale = 32767.0f;

struct Pose {
    int32_t position[3] = {0, 0, 0};
    int16_t rotation[4] = {0, 0, 0, 32767};  // x y z w
    bool operator==(const Pose&) const = default;
};

Pose Quantise(Vector3 position, Quaternion rotation);
Vector3 PositionOf(const Pose& p);
Quaternion RotationOf(const Pose& p);

struct BodyPose {
    uint32_t body = 0;
    Pose pose;
};

struct Frame {
    std::vector<BodyPose> poses;
};

// An object that moved or changed during the run: a body, a voxel object, or both.
struct Body {
    std::string name;
    uint32_t firstFrame = 0;
};

enum class EventKind : uint8_t {
    // subject: ragdoll's pelvis body; a: part id (-1 unknown); b: points it scored.
    BoneCrack = 0,
    // a: points added (bonuses included); b: the score after it; score: where they came from.
    Score = 1,
    // subject: the voxel object; cells: the removed cell indices.
    CellsRemoved = 2,
    // subject: the voxel object it broke from; a: the fragment's body id; grid: its cells
    // (none for a plain debris cube).
    FragmentSpawned = 3,
    // a: the clip's index in Recording::clips; b: volume in 1/1000; position: where, quantised.
    Sound = 4,
    // subject: the voxel object; cells: those it lost because they no longer held on
    // (they went on as a fragment). Not counted as removed, as the game does not.
    CellsIsolated = 5,
};
inline constexpr uint8_t kEventKinds = 6;

// A voxel grid's solid cells and how its mesh sits under its object: enough to
// mesh it again the way the voxel object did.
struct VoxelCells {
    int32_t size[3] = {0, 0, 0};
    float voxelSize = 1.0f;  // metres per voxel edge
    uint8_t mesher = 0;      // the object's mesh calculation type
    // The mesh is centred on `pivot` (0..1 per axis) of its first bounds, else it sits at `offset`.
    bool centred = true;
    Vector3 pivot{0.5f, 0.5f, 0.5f};
    Vector3 offset;
    std::vector<Color> palette;
    std::vector<int32_t> cells;   // flat indices of the solid cells, ascending
    std::vector<uint8_t> colors;  // each cell's palette index
    bool operator==(const VoxelCells&) const = default;
};

struct Event {
    uint32_t frame = 0;
    EventKind kind = EventKind::Score;
    uint32_t subject = 0;
    int32_t a = 0;
    int32_t b = 0;
    std::vector<int32_t> cells;       // CellsRemoved and CellsIsolated only
    ScoreItem score;                  // Score only; its points are `a`
    int32_t position[3] = {0, 0, 0};  // Sound only, in position steps
    VoxelCells grid;                  // FragmentSpawned only
};

// A voxel object's cells just before the run first changed it.
struct StartCells {
    uint32_t body = 0;
    VoxelCells cells;
};

struct Recording {
    std::string scene;
    float fixedDeltaTime = 0.01f;
    // The player ragdoll's pelvis, or kNoBody.
    uint32_t pelvisBody = UINT32_MAX;
    // The figures as the recording started (cracks and cells from before the run),
    // so playback can report the same totals as the game did.
    int32_t baseScore = 0;
    int32_t baseBoneCracks = 0;
    int64_t baseCellsRemoved = 0;
    std::vector<Body> bodies;
    std::vector<Frame> frames;
    std::vector<Event> events;       // in frame order
    std::vector<std::string> clips;  // names of the clips the sound events started
    // Kept for the replay in the same session only: a file is played in a freshly opened
    // scene, whose voxel objects still have these cells.
    std::vector<StartCells> startCells;
};
inline constexpr uint32_t kNoBody = UINT32_MAX;

}  // namespace ty::replay
