#include "game/replay/ReplayPlayback.h"

namespace ty::replay {

Playback::Playback(const Recording& r) : r_(r) { Reset(); }

void Playback::Reset() {
    applied_ = 0;
    nextEvent_ = 0;
    lastFrameFirstEvent_ = 0;
    figures_ = Figures{};
    figures_.score = r_.baseScore;
    figures_.boneCracks = r_.baseBoneCracks;
    figures_.cellsRemoved = r_.baseCellsRemoved;
    pose_.assign(r_.bodies.size(), Pose{});
    posed_.assign(r_.bodies.size(), false);
}

bool Playback::Step() {
    if (atEnd()) return false;
    const Frame& f = r_.frames[applied_];
    for (const BodyPose& p : f.poses) {
        pose_[p.body] = p.pose;
        posed_[p.body] = true;
    }
    lastFrameFirstEvent_ = nextEvent_;
    for (; nextEvent_ < r_.events.size() && r_.events[nextEvent_].frame == applied_; ++nextEvent_) {
        const Event& e = r_.events[nextEvent_];
        switch (e.kind) {
            case EventKind::BoneCrack:
                ++figures_.boneCracks;
                break;
            case EventKind::Score:
                figures_.score = e.b;
                figures_.scoreItems.push_back(e.score);
                break;
            case EventKind::CellsRemoved:
                figures_.cellsRemoved += static_cast<int64_t>(e.cells.size());
                break;
            case EventKind::FragmentSpawned:
                ++figures_.fragmentsSpawned;
                break;
            case EventKind::CellsIsolated:
                break;
            case EventKind::Sound:
                ++figures_.sounds;
                break;
        }
    }
    ++applied_;
    return true;
}

void Playback::Seek(uint32_t frames) {
    if (frames < applied_) Reset();
    while (applied_ < frames && Step()) {
    }
}

std::optional<Pose> Playback::PoseOf(uint32_t body) const {
    if (body >= posed_.size() || !posed_[body]) return std::nullopt;
    return pose_[body];
}

std::vector<const Event*> Playback::LastFrameEvents() const {
    std::vector<const Event*> out;
    for (size_t i = lastFrameFirstEvent_; i < nextEvent_; ++i) out.push_back(&r_.events[i]);
    return out;
}

}  // namespace ty::replay
