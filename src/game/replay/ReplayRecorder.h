#pragma once
// Records the player's ragdoll runs: from the switch to Ragdoll until 2 s
// after the end marker (or the respawn, or the length cap, whichever comes
// first), after every physics step. Bodies are the objects that carry a
// rigid body; one is written on a step only when its quantised pose changed.
// The game is not told about the recorder: it watches the game manager's
// state and score ledger, the ragdolls' crack counts, the voxel objects'
// events and the sounds the sound system starts.
// Main thread only.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/replay/ReplayData.h"
#include "platform/core/Core.h"
#include "platform/core/EngineSystem.h"

namespace ty {

class GameManager;
struct SoundStart;

class ReplayRecorder : public EngineSystem {
public:
    // Seconds after the end marker that are still recorded.
    static constexpr double kTail = 2.0;
    // Setting that caps a recording's length in seconds; read when a run starts.
    static constexpr const char* kMaxSecondsKey = "ReplayMaxSeconds";
    static constexpr float kDefaultMaxSeconds = 120.0f;

    // The engine's recorder, installed on first use after the physics world, so each
    // step is recorded once the bodies have moved.
    static ReplayRecorder& Ensure(Engine& engine);

    bool recording() const { return active_; }
    // The run being recorded, else the last one finished; null before the first run.
    const replay::Recording* current() const { return recording_ ? &*recording_ : nullptr; }
    // Ends a recording in progress, taking in the score of the frame's last update
    // (the run command calls it after its last frame).
    void Finish(Engine& engine);
    // Whether the last recording was cut short by the length cap.
    bool capped() const { return capped_; }
    // Sounds in the current (or last) recording.
    int sounds() const { return sounds_; }
    // Heap bytes the recorder holds now: the recording and its bookkeeping.
    size_t MemoryBytes() const;

    void OnFrameBegin(Engine& engine) override;
    void OnFixedStep(Engine& engine, float dt) override;

    // From the voxel probes.
    void OnCellsRemoved(GameObject& object, std::span<const int> cells);
    // Cells an isolation pass took off the object (labels above 1), already emptied.
    void OnIsolated(GameObject& object, std::span<const uint16_t> labels);
    // Before a cut is accepted: the first one of the run keeps the object's cells.
    void OnBeforeCut(GameObject& object);
    void OnFragment(GameObject& parent, GameObject* fragment);
    void OnSound(const SoundStart& sound);

private:
    struct RagdollSeen {
        int cracks = 0;
        size_t scores = 0;
    };
    void Begin(Engine& engine, GameManager& gm);
    bool ShouldStop(Engine& engine, const GameManager* gm);
    void RecordPoses(Engine& engine);
    void RecordScore(Engine& engine, const GameManager& gm);
    void ListenToSounds(Engine& engine);
    void ProbeVoxels(Engine& engine);
    void Probe(GameObject& object);
    uint32_t IdOf(const GameObject& object);
    replay::Event& Push(replay::EventKind kind, uint32_t subject);

    bool active_ = false;
    bool capped_ = false;
    double startedFor_ = -1.0;
    uint32_t maxFrames_ = 0;
    int lastScore_ = 0;
    size_t ledgerSeen_ = 0;
    int sounds_ = 0;
    bool listening_ = false;
    // Lets the sound system's listener outlive us harmlessly.
    std::shared_ptr<ReplayRecorder*> self_ = std::make_shared<ReplayRecorder*>(this);
    std::unordered_map<std::string, int32_t> clipIds_;
    std::optional<replay::Recording> recording_;
    // Tokens are kept so no later object can take a recorded one's address.
    std::unordered_map<const LifeToken*, uint32_t> ids_;
    std::vector<std::shared_ptr<LifeToken>> tokens_;
    std::vector<replay::Pose> lastPose_;
    std::vector<bool> posed_;
    // By body id: its cells are known from before its first change (a start copy or its
    // fragment event).
    std::vector<bool> cellsKept_;
    std::unordered_map<const LifeToken*, RagdollSeen> ragdolls_;
};

}  // namespace ty
