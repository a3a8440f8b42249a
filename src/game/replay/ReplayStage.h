#pragma once
// Plays a recording in the open scene without physics: one stand-in object per
// recorded body, created when the body first moves and placed at its recorded
// pose on each frame. Main thread only.
#include <memory>
#include <optional>
#include <vector>

#include "game/replay/ReplayPlayback.h"
#include "platform/core/Core.h"

namespace ty {

class ReplayStage : public Behaviour<ReplayStage> {
public:
    ReplayStage() = default;
    // A copy plays the same recording from its start.
    ReplayStage(const ReplayStage& o);

    // Takes the recording; playback starts before its first frame.
    void Load(replay::Recording recording);
    // Applies the next frame to the stand-ins; false at the end (or with nothing loaded).
    bool StepFrame();

    const replay::Playback* playback() const { return playback_.get(); }
    // Where the stand-in of the player's pelvis stands; nullopt before it has moved.
    std::optional<Vector3> PelvisPosition() const;
    int standIns() const;

    void VisitRefs(RefRemapper& r) override { r(standIns_); }

private:
    GameObject* StandIn(uint32_t body);
    std::shared_ptr<const replay::Recording> recording_;
    std::unique_ptr<replay::Playback> playback_;
    std::vector<Ref<GameObject>> standIns_;
};

}  // namespace ty
