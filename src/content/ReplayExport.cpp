#include "content/ReplayExport.h"

#include <chrono>
#include <cmath>
#include <memory>

#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayStage.h"
#include "game/replay/ReplayVoxels.h"
#include "game/replay/SceneryProbe.h"
#include "game/replay/StandInLooks.h"
#include "platform/core/QuoteText.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/video/VideoEncoder.h"

namespace ty::content {

int ExportFrameCount(int recordedFrames, double stepSeconds, double speed, int fps) {
    const double seconds = recordedFrames * stepSeconds / speed;
    return std::max(1, static_cast<int>(std::lround(seconds * fps)));
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSettleFrames = 5;

double SecondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

}  // namespace

bool ExportReplay(Engine& engine, const ReplayExportOptions& o,
                  const ReplayExportProgress& progress, ReplayExportResult& result,
                  std::string& error) {
    if (!(o.speed >= 0.05 && o.speed <= 8.0)) {
        error = "the speed must be from 0.05 to 8";
        return false;
    }
    std::string why;
    std::optional<replay::Recording> recording = replay::Load(o.replayPath, why);
    if (!recording) {
        error = QuoteText(o.replayPath) + ": " + why;
        return false;
    }
    if (!engine.HasScene(recording->scene)) {
        error = QuoteText(o.replayPath) + ": recorded in " + QuoteText(recording->scene) +
                ", a scene this game does not have";
        return false;
    }
    // Opened before the scene so that a bad clip path costs nothing.
    std::unique_ptr<VideoEncoder> encoder =
        VideoEncoder::Open(o.clipPath, {o.width, o.height, o.fps}, &why);
    if (!encoder) {
        error = QuoteText(o.clipPath) + ": " + why;
        return false;
    }
    engine.LoadSceneNow(recording->scene);
    const double dt = recording->fixedDeltaTime;
    const int recorded = static_cast<int>(recording->frames.size());
    // Only bodies that move get a stand-in; a voxel object that just lost cells has none.
    std::vector<bool> moves(recording->bodies.size(), false);
    for (const replay::Frame& f : recording->frames)
        for (const replay::BodyPose& p : f.poses) moves[p.body] = true;
    std::vector<std::string> names;
    for (size_t i = 0; i < moves.size(); ++i)
        if (moves[i]) names.push_back(recording->bodies[i].name);
    replay::StandInLooks looks(names);
    // A few frames first: the scene spawns its characters and props in its first frames,
    // and the stand-ins take their looks from them.
    for (int i = 0; i < kSettleFrames; ++i) engine.Frame(dt);
    auto* stage = engine.CreateGameObject("Replay")->AddComponent<ReplayStage>();
    stage->Load(std::move(*recording));
    // Cuts and fragments on the scene's own voxel objects, as the windowed replay shows them.
    replay::VoxelPlayback voxels(engine, stage->playback()->recording());

    auto* camera = engine.CreateGameObject("ExportCamera")->AddComponent<Camera>();
    camera->setEnabled(false);  // drawn on request only
    camera->fieldOfView = 55.0f;
    camera->targetTexture = std::make_shared<RenderTexture>(o.width, o.height);
    const replay::SceneryProbe probe = replay::FixedSceneryProbe(engine);
    const float frameSeconds = 1.0f / static_cast<float>(o.fps);

    const int total = ExportFrameCount(recorded, dt, o.speed, o.fps);
    result = {};
    result.recordedFrames = recorded;
    result.codec = encoder->codec();
    // The window's camera, on the clock of the video: it eases in video time, as it
    // would on screen at this speed, and the orbit turns by itself.
    std::optional<Vector3> pelvis;
    replay::CameraView view = replay::ViewBehind({0.0f, 1.0f, 0.0f});
    uint32_t shown = 0;
    for (int k = 0; k < total; ++k) {
        // The recorded time at the end of this video frame, in whole steps.
        const double t = (k + 1) * o.speed / o.fps;
        const uint32_t target =
            static_cast<uint32_t>(std::min<double>(recorded, std::floor(t / dt + 1e-6)));
        while (stage->playback()->applied() < target && stage->StepFrame()) engine.Frame(dt);
        looks.Dress(engine, stage->transform());
        voxels.Show(*stage->playback());
        const std::optional<Vector3> was = pelvis;
        if (auto p = stage->PelvisPosition()) pelvis = p;
        if (pelvis && !was) view = replay::Switched(replay::ViewBehind(*pelvis), o.camera, pelvis);
        const uint32_t now = stage->playback()->applied();
        const double replaySeconds = (now - shown) * dt;
        shown = now;
        const Vector3 velocity = was && replaySeconds > 0.0
                                     ? (*pelvis - *was) * static_cast<float>(1.0 / replaySeconds)
                                     : Vector3{};
        replay::CameraInput turn;
        turn.look = {kExportOrbitTurn * frameSeconds, 0.0f};
        view = replay::StepCamera(o.camera, view, pelvis, velocity, turn, frameSeconds);
        const replay::CameraPose pose = replay::ShownPose(o.camera, view, pelvis, probe);
        camera->transform().SetPositionAndRotation(pose.position, pose.rotation);

        const Clock::time_point drawn = Clock::now();
        Renderer* renderer = engine.GetSystem<Renderer>();
        if (!renderer || !renderer->RenderCamera(engine, *camera)) {
            error = "no off-screen drawing here (EGL has no context)";
            return false;
        }
        const RgbaImage frame = camera->targetTexture->ReadPixels();
        result.renderSeconds += SecondsSince(drawn);
        const Clock::time_point encoded = Clock::now();
        if (!encoder->AddFrame(frame, &why)) {
            error = QuoteText(o.clipPath) + ": " + why;
            return false;
        }
        result.encodeSeconds += SecondsSince(encoded);
        result.videoFrames = k + 1;
        if (progress) progress(k + 1, total);
    }
    const Clock::time_point finishing = Clock::now();
    if (!encoder->Finish(&why)) {
        error = QuoteText(o.clipPath) + ": " + why;
        return false;
    }
    result.encodeSeconds += SecondsSince(finishing);
    result.standIns = stage->standIns();
    result.standInsSeen = looks.dressed();
    result.fragmentsShown = voxels.fragmentsShown();
    return true;
}

}  // namespace ty::content
