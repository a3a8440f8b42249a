#include "game/replay/ReplayStage.h"

namespace ty {

ReplayStage::ReplayStage(const ReplayStage& o)
    : Behaviour<ReplayStage>(o),
      recording_(o.recording_),
      playback_(recording_ ? std::make_unique<replay::Playback>(*recording_) : nullptr),
      standIns_(o.standIns_) {}

void ReplayStage::Load(replay::Recording recording) {
    for (auto& s : standIns_)
        if (s) engine().Destroy(s.get());
    standIns_.clear();
    playback_.reset();
    recording_ = std::make_shared<const replay::Recording>(std::move(recording));
    playback_ = std::make_unique<replay::Playback>(*recording_);
    standIns_.resize(recording_->bodies.size());
}

GameObject* ReplayStage::StandIn(uint32_t body) {
    Ref<GameObject>& slot = standIns_[body];
    if (!slot)
        slot =
            Ref<GameObject>(engine().CreateGameObject(recording_->bodies[body].name, &transform()));
    return slot.get();
}

bool ReplayStage::StepFrame() {
    if (!playback_ || !playback_->Step()) return false;
    for (const replay::BodyPose& p : recording_->frames[playback_->applied() - 1].poses) {
        Transform& t = StandIn(p.body)->transform();
        t.setPosition(replay::PositionOf(p.pose));
        t.setRotation(replay::RotationOf(p.pose));
    }
    return true;
}

std::optional<Vector3> ReplayStage::PelvisPosition() const {
    if (!recording_ || recording_->pelvisBody == replay::kNoBody) return std::nullopt;
    const Ref<GameObject>& s = standIns_[recording_->pelvisBody];
    if (!s) return std::nullopt;
    return s->transform().position();
}

int ReplayStage::standIns() const {
    int n = 0;
    for (const auto& s : standIns_) n += s ? 1 : 0;
    return n;
}

}  // namespace ty
