#pragma once
// Renders a recorded run off-screen in its map scene, frame by frame, into a clip.
#include <functional>
#include <string>

#include "game/replay/ReplayCamera.h"

namespace ty {
class Engine;
}

namespace ty::content {

struct ReplayExportOptions {
    std::string replayPath;
    std::string clipPath;  // .mp4 or .webp
    // Follow or orbit: a clip has no one to fly the free camera.
    replay::CameraMode camera = replay::CameraMode::Follow;
    double speed = 1.0;  // 0.5 = half speed: twice the video frames per recorded second
    int width = 1280;
    int height = 720;
    int fps = 30;
};

struct ReplayExportResult {
    int videoFrames = 0;
    int recordedFrames = 0;
    std::string codec;
    int standIns = 0;            // bodies that moved
    int standInsSeen = 0;        // of those, drawn with the looks of their scene object
    int fragmentsShown = 0;      // voxel fragments in the last frame, built from their cells
    double renderSeconds = 0.0;  // drawing and reading back
    double encodeSeconds = 0.0;
};

// Video frames for `recordedFrames` steps of `stepSeconds` at `speed`, shown at `fps`:
// the clip lasts the recording's time divided by the speed, and never less than a frame.
int ExportFrameCount(int recordedFrames, double stepSeconds, double speed, int fps);

// Degrees per second of video the orbit camera turns by itself: a clip has no mouse.
inline constexpr float kExportOrbitTurn = 30.0f;

// Called after each video frame is encoded.
using ReplayExportProgress = std::function<void(int done, int total)>;

// False with a one-line reason for a refused replay, an unknown scene, bad options,
// no off-screen drawing or a clip that cannot be written; the clip is then not left behind.
bool ExportReplay(Engine& engine, const ReplayExportOptions& options,
                  const ReplayExportProgress& progress, ReplayExportResult& result,
                  std::string& error);

}  // namespace ty::content
