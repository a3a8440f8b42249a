#include "content/Replays.h"

#include "content/ScoreReport.h"
#include "content/ScriptValues.h"
#include "game/flow/GameManager.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayStage.h"
#include "game/replay/ReplayViewer.h"
#include "platform/core/QuoteText.h"
#include "platform/core/ScriptHooks.h"

namespace ty::content {
namespace {

size_t PoseCount(const replay::Recording& r) {
    size_t poses = 0;
    for (const replay::Frame& f : r.frames) poses += f.poses.size();
    return poses;
}

}  // namespace

bool SaveLastReplay(Engine& engine, const std::string& path, std::string& error) {
    ReplayRecorder* recorder = engine.GetSystem<ReplayRecorder>();
    if (!recorder || !recorder->current()) {
        error = "no ragdoll run to record";
        return false;
    }
    recorder->Finish(engine);
    return replay::Save(path, *recorder->current(), error);
}

namespace {

// The recording in `path` if its scene is one of ours, else nullopt with the reason.
std::optional<replay::Recording> LoadForScene(Engine& engine, const std::string& path,
                                              std::string& error) {
    std::string why;
    std::optional<replay::Recording> recording = replay::Load(path, why);
    if (!recording) {
        error = QuoteText(path) + ": " + why;
        return std::nullopt;
    }
    if (!engine.HasScene(recording->scene)) {
        error = QuoteText(path) + ": recorded in " + QuoteText(recording->scene) +
                ", a scene this game does not have";
        return std::nullopt;
    }
    return recording;
}

}  // namespace

bool WatchReplay(Engine& engine, const std::string& path, std::string& error) {
    std::optional<replay::Recording> recording = LoadForScene(engine, path, error);
    if (!recording) return false;
    engine.LoadSceneNow(recording->scene);
    // One frame spawns the player; its ragdoll carries the bodies the recording moves.
    engine.Frame(recording->fixedDeltaTime);
    if (GameManager* gm = GameManager::instance.get()) gm->ActiveRagdoll();
    // And one more lets the player's character go, so only the ragdoll is matched.
    engine.Frame(recording->fixedDeltaTime);
    ReplayViewer* viewer = ReplayViewer::instance.get();
    if (!viewer) {
        error = QuoteText(recording->scene) + " has no replay viewer";
        return false;
    }
    std::string why;
    if (!viewer->Play(std::move(*recording), why)) {
        error = QuoteText(path) + ": " + why;
        return false;
    }
    return true;
}

bool WatchingReplay() {
    const ReplayViewer* viewer = ReplayViewer::instance.get();
    return viewer && viewer->active();
}

bool PlayReplayHeadless(Engine& engine, const std::string& path, nlohmann::ordered_json& report,
                        std::string& error) {
    std::optional<replay::Recording> recording = LoadForScene(engine, path, error);
    if (!recording) return false;
    engine.LoadSceneNow(recording->scene);
    const double dt = recording->fixedDeltaTime;
    auto* stage = engine.CreateGameObject("Replay")->AddComponent<ReplayStage>();
    stage->Load(std::move(*recording));
    while (stage->StepFrame()) engine.Frame(dt);

    const replay::Playback& p = *stage->playback();
    report["replay"] = path;
    report["scene"] = p.recording().scene;
    report["frames"] = p.applied();
    report["seconds"] = p.applied() * dt;
    report["bodies"] = p.recording().bodies.size();
    // What the recording holds: poses written (one per moved body and step) and events.
    report["poses"] = PoseCount(p.recording());
    report["events"] = p.recording().events.size();
    report["fileBytes"] = replay::Encode(p.recording()).size();
    report["standIns"] = stage->standIns();
    report["score"] = p.figures().score;
    report["cellsRemoved"] = p.figures().cellsRemoved;
    report["boneCracks"] = p.figures().boneCracks;
    report["fragmentsSpawned"] = p.figures().fragmentsSpawned;
    report["sounds"] = p.figures().sounds;
    // The scene's own character names the parts, as it did in the run.
    const GameManager* gm = GameManager::instance.get();
    report["scoreBreakdown"] =
        ScoreBreakdownJson(p.figures().scoreItems, gm ? gm->_playerRagdoll.get() : nullptr);
    if (auto pelvis = stage->PelvisPosition()) report["pelvis"] = JsonVec(*pelvis);
    return true;
}

void RegisterReplayReportField(ScriptHooks& hooks) {
    hooks.Register("recording", [](Engine& e, nlohmann::ordered_json& r) {
        const ReplayRecorder* recorder = e.GetSystem<ReplayRecorder>();
        if (!recorder || !recorder->current()) return;
        const replay::Recording& rec = *recorder->current();
        r["recording"] = {{"frames", rec.frames.size()},
                          {"seconds", rec.frames.size() * rec.fixedDeltaTime},
                          {"bodies", rec.bodies.size()},
                          {"poses", PoseCount(rec)},
                          {"events", rec.events.size()},
                          {"sounds", recorder->sounds()},
                          {"capped", recorder->capped()},
                          {"fileBytes", replay::Encode(rec).size()},
                          {"memoryBytes", recorder->MemoryBytes()}};
    });
}

}  // namespace ty::content
