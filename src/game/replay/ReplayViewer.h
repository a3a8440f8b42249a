#pragma once
// Watches a recorded run again inside the open map: the scene is frozen (its
// clock stopped, the game's controls and panels put away), the recorded bodies
// of the live scene are moved to their recorded poses frame by frame, and on
// leaving every moved body, panel and the clock go back to how they were.
// Playback runs on real time times the chosen speed; a camera of its own
// follows, orbits or flies. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/replay/ReplayCamera.h"
#include "game/replay/ReplayPlayback.h"
#include "game/replay/ReplayVoxels.h"
#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"

namespace ty {

class Camera;
class MeshRenderer;
class Slider;
class Text;

class ReplayViewer : public Behaviour<ReplayViewer> {
public:
    static inline SceneSingleton<ReplayViewer> instance;
    static constexpr float kSpeeds[] = {0.25f, 0.5f, 1.0f, 2.0f};
    // Replay seconds a score pop-up stays up after its crack.
    static constexpr float kPopupSeconds = 1.2f;
    static constexpr size_t kMostPopups = 4;

    // The widgets it drives; the interface builds them. Any may be missing.
    Ref<GameObject> endPanel;  // REPLAY and SAVE REPLAY, once a run has ended
    Ref<GameObject> controls;  // while a replay plays
    Ref<Slider> scrub;
    Ref<Text> statusText;
    Ref<Text> scoreText;
    Ref<Text> popupText;
    Ref<Text> messageText;

    ReplayViewer() = default;
    // A copy drives the same widgets and plays nothing.
    ReplayViewer(const ReplayViewer& o);

    void Awake() override { instance.Claim(*this); }
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void VisitRefs(RefRemapper& r) override;

    // The last run recorded in this game; null before one has ended.
    const replay::Recording* LastRun();
    // Plays the last run (T and REPLAY); false with the reason.
    bool PlayLast(std::string& error);
    // Plays `recording` in the open scene, which must be the recording's.
    bool Play(replay::Recording recording, std::string& error);
    // Back to the map as it was (Esc and EXIT).
    void Exit();
    bool active() const { return playback_ != nullptr; }
    // Writes the last run under the data folder; the message says where or why not.
    bool SaveLast(std::string& message);

    bool paused() const { return paused_; }
    void SetPaused(bool p) { paused_ = p; }
    float speed() const { return speed_; }
    // One of kSpeeds; false for any other.
    bool SetSpeed(float s);
    uint32_t frame() const;
    uint32_t frameCount() const;
    void Seek(uint32_t frame);
    // Pauses and moves by `frames` (negative: back).
    void StepBy(int frames);
    replay::CameraMode cameraMode() const { return mode_; }
    void SetCameraMode(replay::CameraMode m);
    const replay::CameraView& cameraView() const { return view_; }
    // Places the camera (a free camera stays there until moved).
    void SetCameraView(const replay::CameraView& v) { view_ = v; }
    // Recorded bodies found in the scene, and those it has no object for.
    int movedBodies() const;
    int missingBodies() const;
    // Names of the recorded bodies the scene has no object for.
    std::vector<std::string> MissingNames() const;
    // Where the recording has the player's pelvis at the frame shown.
    std::optional<Vector3> pelvis() const { return Pelvis(); }
    const replay::Figures* figures() const { return playback_ ? &playback_->figures() : nullptr; }
    // The voxel objects and fragments as of the frame shown; null when not playing.
    const replay::VoxelPlayback* voxels() const { return voxels_.get(); }

private:
    struct Moved {
        Ref<GameObject> object;
        Vector3 position;
        Quaternion rotation;
        int depth = 0;
    };
    struct Hidden {
        Ref<MeshRenderer> renderer;
        uint32_t body = 0;
    };
    struct Restore {
        Ref<Component> component;
        bool enabled = false;
    };
    struct Panel {
        Ref<GameObject> panel;
        bool active = false;
    };
    void MatchBodies();
    void Freeze();
    void ApplyPoses();
    void ReadKeys();
    void Advance(float realDt);
    void MoveCamera(float realDt);
    void ShowFigures();
    void ShowEndPanel();
    std::optional<Vector3> Pelvis() const;

    std::shared_ptr<const replay::Recording> recording_;
    std::unique_ptr<replay::Playback> playback_;
    std::unique_ptr<replay::VoxelPlayback> voxels_;
    std::vector<Moved> moved_;          // by body id; unset object = not in the scene
    std::vector<uint32_t> applyOrder_;  // parents before children
    std::vector<Hidden> hidden_;
    std::vector<Restore> disabled_;
    std::vector<Panel> panels_;
    Ref<GameObject> cameraObject_;
    float savedTimeScale_ = 1.0f;
    double due_ = 0.0;
    bool paused_ = false;
    bool exitPending_ = false;
    // The next camera move jumps to its place (after a seek).
    bool snap_ = false;
    float speed_ = 1.0f;
    replay::CameraMode mode_ = replay::CameraMode::Follow;
    replay::CameraView view_;
    Vector3 lastPelvis_;
    bool havePelvis_ = false;
};

}  // namespace ty
