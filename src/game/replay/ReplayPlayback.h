#pragma once
// Walks a recording frame by frame without physics: each body's last pose and
// the run's figures (score and where it came from, bone cracks, cells removed,
// sounds started) as of the current frame.
// Seeking backwards replays from the start, so every frame reads the same
// however it was reached.
#include <cstdint>
#include <optional>
#include <vector>

#include "game/replay/ReplayData.h"

namespace ty::replay {

struct Figures {
    int score = 0;
    int boneCracks = 0;
    int64_t cellsRemoved = 0;
    int fragmentsSpawned = 0;
    int sounds = 0;
    // The score events' items so far, for the breakdown.
    std::vector<ScoreItem> scoreItems;
};

class Playback {
public:
    explicit Playback(const Recording& r);

    const Recording& recording() const { return r_; }
    // Frames applied so far; frameCount() once at the end.
    uint32_t applied() const { return applied_; }
    uint32_t frameCount() const { return static_cast<uint32_t>(r_.frames.size()); }
    bool atEnd() const { return applied_ >= frameCount(); }

    // Applies the next frame; false at the end.
    bool Step();
    // Leaves exactly `frames` frames applied (clamped to the recording).
    void Seek(uint32_t frames);

    const Figures& figures() const { return figures_; }
    // The body's pose as of the frames applied; nullopt before its first pose.
    std::optional<Pose> PoseOf(uint32_t body) const;
    // The events of the frame applied last.
    std::vector<const Event*> LastFrameEvents() const;

private:
    void Reset();
    const Recording& r_;
    uint32_t applied_ = 0;
    size_t nextEvent_ = 0;
    size_t lastFrameFirstEvent_ = 0;
    Figures figures_;
    std::vector<Pose> pose_;
    std::vector<bool> posed_;
};

}  // namespace ty::replay
