#include "game/replay/ReplayViewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/flow/GameManager.h"
#include "game/flow/ScoreBreakdownPanel.h"
#include "game/flow/UIController.h"
#include "game/maps/MapFolders.h"
#include "game/player/CameraOrbit.h"
#include "game/player/DesktopControls.h"
#include "game/ragdoll/RagdollController.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/SceneryProbe.h"
#include "game/replay/ScorePopups.h"
#include "platform/core/WallClock.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/Widgets.h"

namespace ty {
namespace {

// Degrees of turn per pixel of mouse travel.
constexpr float kLookPerPixel = 0.25f;

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

float Axis(const Input& in, Key minus, Key plus) {
    return (in.GetKey(plus) ? 1.0f : 0.0f) - (in.GetKey(minus) ? 1.0f : 0.0f);
}

std::string SpeedLabel(float s) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%gx", s);
    return buf;
}

}  // namespace

ReplayViewer::ReplayViewer(const ReplayViewer& o)
    : Behaviour<ReplayViewer>(o),
      endPanel(o.endPanel),
      controls(o.controls),
      scrub(o.scrub),
      statusText(o.statusText),
      scoreText(o.scoreText),
      popupText(o.popupText),
      messageText(o.messageText) {}

void ReplayViewer::VisitRefs(RefRemapper& r) {
    r(endPanel);
    r(controls);
    r(scrub);
    r(statusText);
    r(scoreText);
    r(popupText);
    r(messageText);
    r(cameraObject_);
}

void ReplayViewer::OnDestroy() {
    if (active()) Exit();
}

const replay::Recording* ReplayViewer::LastRun() {
    ReplayRecorder* recorder = engine().GetSystem<ReplayRecorder>();
    if (!recorder || !recorder->current()) return nullptr;
    // Playing or saving ends a recording still in its tail.
    recorder->Finish(engine());
    return recorder->current();
}

bool ReplayViewer::PlayLast(std::string& error) {
    const replay::Recording* last = LastRun();
    if (!last) {
        error = "no ragdoll run to replay yet";
        return false;
    }
    return Play(*last, error);
}

bool ReplayViewer::SaveLast(std::string& message) {
    const replay::Recording* last = LastRun();
    if (!last) {
        message = "No run to save yet";
        return false;
    }
    std::string why;
    const auto path =
        replay::SaveInDataDir(MapFolders::Of(engine()).persistentDataDir, *last,
                              WallClockOf(engine()).Now(engine().time().unscaledTime), why);
    message = path ? "Saved " + *path : "Could not save the replay: " + why;
    if (messageText) messageText->text = message;
    return path.has_value();
}

bool ReplayViewer::Play(replay::Recording recording, std::string& error) {
    if (recording.scene != engine().activeScene().name()) {
        error = "the replay was recorded in " + recording.scene + ", not in " +
                engine().activeScene().name();
        return false;
    }
    if (recording.frames.empty()) {
        error = "the replay holds no frames";
        return false;
    }
    if (active()) Exit();
    recording_ = std::make_shared<const replay::Recording>(std::move(recording));
    playback_ = std::make_unique<replay::Playback>(*recording_);
    MatchBodies();
    std::vector<GameObject*> bound;
    for (const Moved& m : moved_) bound.push_back(m.object.get());
    voxels_ = std::make_unique<replay::VoxelPlayback>(engine(), *recording_, bound);
    Freeze();
    paused_ = false;
    speed_ = 1.0f;
    due_ = 0.0;
    havePelvis_ = false;
    // Start from the first frame, with the follow camera already in place.
    playback_->Step();
    ApplyPoses();
    if (auto p = Pelvis()) {
        view_ = replay::Switched(replay::ViewBehind(*p), mode_, p);
        lastPelvis_ = *p;
        havePelvis_ = true;
    }
    if (controls) controls->SetActive(true);
    if (endPanel) endPanel->SetActive(false);
    ShowFigures();
    return true;
}

void ReplayViewer::MatchBodies() {
    const replay::Recording& r = *recording_;
    moved_.assign(r.bodies.size(), {});
    hidden_.clear();
    // Bodies are matched to the scene's objects by name in the order the recorder met
    // them; it meets the same objects in the same order.
    std::vector<Rigidbody*> live = engine().FindObjectsOfType<Rigidbody>(true);
    std::vector<bool> taken(live.size(), false);
    const std::vector<bool> fragments = replay::FragmentBodies(r);
    for (uint32_t id = 0; id < r.bodies.size(); ++id) {
        for (size_t i = 0; i < live.size(); ++i) {
            if (taken[i] || live[i]->gameObject().name != r.bodies[id].name) continue;
            taken[i] = true;
            Transform& t = live[i]->transform();
            moved_[id] = {Ref<GameObject>(&live[i]->gameObject()), t.position(), t.rotation(),
                          Depth(t)};
            // A body that came later in the run is hidden until it appears; a voxel
            // fragment has a stand-in of its own.
            if (r.bodies[id].firstFrame > 0 && !fragments[id])
                for (MeshRenderer* m : live[i]->gameObject().GetComponents<MeshRenderer>())
                    if (m->enabled()) hidden_.push_back({Ref<MeshRenderer>(m), id});
            break;
        }
    }
    applyOrder_.clear();
    for (uint32_t id = 0; id < moved_.size(); ++id)
        if (moved_[id].object) applyOrder_.push_back(id);
    std::stable_sort(applyOrder_.begin(), applyOrder_.end(),
                     [&](uint32_t a, uint32_t b) { return moved_[a].depth < moved_[b].depth; });
}

void ReplayViewer::Freeze() {
    Engine& e = engine();
    savedTimeScale_ = e.time().timeScale;
    // No fixed step runs on a stopped clock, so nothing simulates under the replay.
    e.time().timeScale = 0.0f;
    disabled_.clear();
    auto disable = [&](Component* c) {
        if (!c || !c->enabled()) return;
        disabled_.push_back({Ref<Component>(c), true});
        c->setEnabled(false);
    };
    for (DesktopControls* c : e.FindObjectsOfType<DesktopControls>()) disable(c);
    for (CameraOrbit* c : e.FindObjectsOfType<CameraOrbit>()) disable(c);
    panels_.clear();
    auto put = [&](const Ref<GameObject>& p) {
        if (!p || !p->activeSelf()) return;
        panels_.push_back({p, true});
        p->SetActive(false);
    };
    // The run's own breakdown tells the end of the run, not the moment shown; off, it
    // does not bring its panel back either.
    for (ScoreBreakdownPanel* b : e.FindObjectsOfType<ScoreBreakdownPanel>()) {
        disable(b);
        put(b->panel);
    }
    if (UIController* ui = UIController::instance.get())
        // The game's own corner buttons and score line too: the replay has its own, and
        // a click on them would act on the frozen game underneath.
        for (const Ref<GameObject>& p :
             {ui->panelPlay, ui->panelPlayer, ui->panelCar, ui->ScorePanel, ui->btnPause,
              ui->btnHideUI, ui->btnControlsHint})
            put(p);
    Camera* main = Camera::main(e);
    GameObject* cam = e.CreateGameObject("Replay Camera");
    auto* c = cam->AddComponent<Camera>();
    if (main) {
        c->fieldOfView = main->fieldOfView;
        c->nearClipPlane = main->nearClipPlane;
        c->farClipPlane = main->farClipPlane;
        c->clearFlags = main->clearFlags;
        c->backgroundColor = main->backgroundColor;
        c->cullingMask = main->cullingMask;
        c->depth = main->depth + 10.0f;
        cam->transform().setPosition(main->transform().position());
        cam->transform().setRotation(main->transform().rotation());
    }
    cameraObject_ = Ref<GameObject>(cam);
}

void ReplayViewer::Exit() {
    if (!active()) return;
    Engine& e = engine();
    for (const Moved& m : moved_) {
        if (!m.object) continue;
        m.object->transform().setPosition(m.position);
        m.object->transform().setRotation(m.rotation);
    }
    for (const Hidden& h : hidden_)
        if (h.renderer) h.renderer->setEnabled(true);
    voxels_.reset();  // its meshes and renderers go back as it goes
    for (const Restore& r : disabled_)
        if (r.component) r.component->setEnabled(r.enabled);
    for (const Panel& p : panels_)
        if (p.panel) p.panel->SetActive(p.active);
    if (cameraObject_) e.Destroy(cameraObject_.get());
    cameraObject_ = {};
    e.time().timeScale = savedTimeScale_;
    moved_.clear();
    applyOrder_.clear();
    hidden_.clear();
    disabled_.clear();
    panels_.clear();
    playback_.reset();
    recording_.reset();
    if (controls) controls->SetActive(false);
    if (UIController* ui = UIController::instance.get())
        if (GameManager* gm = GameManager::instance.get())
            ui->SetScoreText(gm->scoreCount, gm->highScore);
}

bool ReplayViewer::SetSpeed(float s) {
    for (float k : kSpeeds)
        if (k == s) {
            speed_ = s;
            return true;
        }
    return false;
}

uint32_t ReplayViewer::frame() const { return playback_ ? playback_->applied() : 0; }
uint32_t ReplayViewer::frameCount() const { return playback_ ? playback_->frameCount() : 0; }

void ReplayViewer::Seek(uint32_t f) {
    if (!playback_) return;
    // Frame 0 shows nothing recorded: the first frame is the earliest to show.
    playback_->Seek(std::clamp<uint32_t>(f, 1, playback_->frameCount()));
    due_ = 0.0;
    snap_ = true;
    ApplyPoses();
    ShowFigures();
}

void ReplayViewer::StepBy(int frames) {
    if (!playback_) return;
    paused_ = true;
    const int64_t to = static_cast<int64_t>(playback_->applied()) + frames;
    Seek(static_cast<uint32_t>(std::clamp<int64_t>(to, 0, playback_->frameCount())));
}

void ReplayViewer::SetCameraMode(replay::CameraMode m) {
    if (m == mode_) return;
    view_ = replay::Switched(view_, m, Pelvis());
    mode_ = m;
}

int ReplayViewer::movedBodies() const { return static_cast<int>(applyOrder_.size()); }
int ReplayViewer::missingBodies() const {
    return static_cast<int>(moved_.size() - applyOrder_.size());
}

std::vector<std::string> ReplayViewer::MissingNames() const {
    std::vector<std::string> out;
    for (uint32_t id = 0; id < moved_.size(); ++id)
        if (!moved_[id].object) out.push_back(recording_->bodies[id].name);
    return out;
}

std::optional<Vector3> ReplayViewer::Pelvis() const {
    if (!playback_) return std::nullopt;
    const uint32_t id = recording_->pelvisBody;
    if (auto pose = playback_->PoseOf(id)) return replay::PositionOf(*pose);
    return std::nullopt;
}

void ReplayViewer::ApplyPoses() {
    for (uint32_t id : applyOrder_) {
        const auto pose = playback_->PoseOf(id);
        // The scene may drop an object under the replay (a fragment's lifetime ends).
        if (!pose || !moved_[id].object) continue;
        Transform& t = moved_[id].object->transform();
        t.setPosition(replay::PositionOf(*pose));
        t.setRotation(replay::RotationOf(*pose));
    }
    for (const Hidden& h : hidden_)
        if (h.renderer) h.renderer->setEnabled(playback_->PoseOf(h.body).has_value());
    voxels_->Show(*playback_);
}

void ReplayViewer::Advance(float realDt) {
    if (paused_ || playback_->atEnd()) return;
    due_ += static_cast<double>(realDt) * speed_;
    const double dt = recording_->fixedDeltaTime;
    bool stepped = false;
    while (due_ >= dt && playback_->Step()) {
        due_ -= dt;
        stepped = true;
    }
    if (playback_->atEnd()) {
        paused_ = true;
        due_ = 0.0;
    }
    if (stepped) {
        ApplyPoses();
        ShowFigures();
    }
}

void ReplayViewer::ReadKeys() {
    const Input* in = engine().GetSystem<Input>();
    if (!in) return;
    // Left after the frame's updates, so the game's controls, back on, do not see Esc too.
    if (in->GetKeyDown(Key::Escape)) exitPending_ = true;
    if (in->GetKeyDown(Key::Space)) paused_ = !paused_;
    if (in->GetKeyDown(Key::Period)) StepBy(1);
    if (in->GetKeyDown(Key::Comma)) StepBy(-1);
    if (in->GetKeyDown(Key::C)) SetCameraMode(replay::NextCameraMode(mode_));
    for (int i = 0; i < 4; ++i)
        if (in->GetKeyDown(static_cast<Key>(static_cast<int>(Key::Alpha1) + i)))
            speed_ = kSpeeds[i];
}

void ReplayViewer::MoveCamera(float realDt) {
    const Input* in = engine().GetSystem<Input>();
    replay::CameraInput ci;
    if (in) {
        UiSystem* ui = engine().GetSystem<UiSystem>();
        const bool overUi = ui && ui->IsPointerOverUi(in->mousePosition());
        const bool drag = in->GetMouseButton(MouseButton::Right) ||
                          (in->GetMouseButton(MouseButton::Left) && !overUi &&
                           !(ui && ui->IsPointerCaptured(kMousePointerId)));
        if (drag)
            ci.look = {in->mouseDelta().x * kLookPerPixel, -in->mouseDelta().y * kLookPerPixel};
        ci.zoom = overUi ? 0.0f : in->mouseScrollDelta().y;
        ci.fast = in->GetKey(Key::Shift);
        ci.move = {Axis(*in, Key::A, Key::D), Axis(*in, Key::Q, Key::E), Axis(*in, Key::S, Key::W)};
    }
    const auto pelvis = Pelvis();
    Vector3 velocity;
    if (pelvis) {
        // The pelvis' travel over this frame of the replay, per replay second.
        const float replayDt = realDt * (paused_ ? 0.0f : speed_);
        if (havePelvis_ && replayDt > 0.0f && !snap_)
            velocity = (*pelvis - lastPelvis_) * (1.0f / replayDt);
        lastPelvis_ = *pelvis;
        havePelvis_ = true;
    }
    // A long step lands the follow camera on its place at once.
    view_ = replay::StepCamera(mode_, view_, pelvis, velocity, ci, snap_ ? 60.0f : realDt);
    snap_ = false;
    if (cameraObject_) {
        const replay::CameraPose pose =
            replay::ShownPose(mode_, view_, pelvis, replay::FixedSceneryProbe(engine()));
        cameraObject_->transform().setPosition(pose.position);
        cameraObject_->transform().setRotation(pose.rotation);
    }
}

void ReplayViewer::ShowFigures() {
    if (!playback_) return;
    const replay::Figures& f = playback_->figures();
    if (UIController* ui = UIController::instance.get()) {
        const GameManager* gm = GameManager::instance.get();
        ui->SetScoreText(f.score, gm ? gm->highScore : 0);
    }
    if (scoreText)
        scoreText->text = "SCORE " + std::to_string(f.score) + "   CRACKS " +
                          std::to_string(f.boneCracks) + "   CELLS " +
                          std::to_string(f.cellsRemoved);
    if (popupText) {
        const GameManager* gm = GameManager::instance.get();
        const RagdollController* ragdoll = gm ? gm->_playerRagdoll.get() : nullptr;
        popupText->text = replay::ScorePopupText(
            replay::ScorePopupsAt(*recording_, playback_->applied(), kPopupSeconds, kMostPopups,
                                  [ragdoll](int part) { return ScorePartName(ragdoll, part); }));
    }
    if (scrub) {
        scrub->SetRange(1.0f, static_cast<float>(std::max<uint32_t>(playback_->frameCount(), 1)));
        scrub->SetValueWithoutNotify(static_cast<float>(playback_->applied()));
    }
}

void ReplayViewer::ShowEndPanel() {
    if (!endPanel) return;
    const GameManager* gm = GameManager::instance.get();
    const ReplayRecorder* recorder = engine().GetSystem<ReplayRecorder>();
    const bool ended = gm && gm->_GameState == GameState::Ragdoll && gm->isFinalActivated &&
                       recorder && recorder->current();
    if (endPanel->activeSelf() != ended) endPanel->SetActive(ended);
    if (!ended && messageText) messageText->text.clear();
}

void ReplayViewer::Update() {
    if (!active()) {
        ShowEndPanel();
        const Input* in = engine().GetSystem<Input>();
        if (in && in->GetKeyDown(Key::T) && endPanel && endPanel->activeSelf()) {
            std::string why;
            if (!PlayLast(why) && messageText) messageText->text = why;
        }
        return;
    }
    ReadKeys();
    Advance(engine().time().unscaledDeltaTime);
    if (statusText) {
        const float dt = recording_->fixedDeltaTime;
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s  %s   %.2f / %.2f s   frame %u / %u   camera %s",
                      paused_ ? "PAUSED" : "PLAYING", SpeedLabel(speed_).c_str(),
                      playback_->applied() * dt, playback_->frameCount() * dt, playback_->applied(),
                      playback_->frameCount(), std::string(replay::CameraModeName(mode_)).c_str());
        statusText->text = buf;
    }
}

void ReplayViewer::LateUpdate() {
    if (exitPending_) {
        exitPending_ = false;
        Exit();
    }
    if (active()) MoveCamera(engine().time().unscaledDeltaTime);
}

}  // namespace ty
