#include "content/ReplayPanel.h"

#include <functional>
#include <string>

#include "content/UiKit.h"
#include "game/replay/ReplayViewer.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace ty::content {

using namespace ui;
using namespace ui::palette;

namespace {

// A click that reaches the scene's viewer when it runs.
std::function<void()> OnViewer(std::function<void(ReplayViewer&)> op) {
    return [op = std::move(op)] {
        if (ReplayViewer* v = ReplayViewer::instance.get()) op(*v);
    };
}

void BuildEndPanel(Engine& e, GameObject* canvas, ReplayViewer& viewer) {
    GameObject* end = Rect(e, "ReplayEndPanel", canvas, {0.5f, 0}, {760, 190}, {0, 230});
    PanelLook(end, kPanel, 28);
    ButtonStyle s;
    s.fontSize = 38;
    s.color = kGreen;
    MakeButton(e, "BtnReplay", end, "REPLAY (T)", {0.5f, 1}, {340, 100}, {-180, -70}, s,
               OnViewer([](ReplayViewer& v) {
                   std::string why;
                   if (!v.PlayLast(why) && v.messageText) v.messageText->text = why;
               }));
    s.color = kBlue;
    MakeButton(e, "BtnSaveReplay", end, "SAVE REPLAY", {0.5f, 1}, {340, 100}, {180, -70}, s,
               OnViewer([](ReplayViewer& v) {
                   std::string message;
                   v.SaveLast(message);
               }));
    Text* message = Label(e, "ReplayMessage", end, "", 26, {0.5f, 0}, {740, 60}, {0, 35});
    message->wrap = true;
    viewer.messageText = Ref<Text>(message);
    viewer.endPanel = Ref<GameObject>(end);
    end->SetActive(false);
}

void BuildControls(Engine& e, GameObject* canvas, ReplayViewer& viewer) {
    GameObject* controls = Fill(e, "ReplayControls", canvas);
    GameObject* bar = Rect(e, "ReplayBar", controls, {0.5f, 0}, {1400, 250}, {0, 135});
    PanelLook(bar, kPanel, 24);

    Text* status = Label(e, "ReplayStatus", bar, "", 30, {0.5f, 1}, {1360, 50}, {0, -32});
    status->color = kYellow;
    viewer.statusText = Ref<Text>(status);

    GameObject* scrubObj = Rect(e, "ReplayScrub", bar, {0.5f, 1}, {1340, 46}, {0, -90});
    auto* scrub = scrubObj->AddComponent<Slider>();
    scrub->wholeNumbers = true;
    scrub->minValue = 1;
    scrub->maxValue = 1;
    scrub->onValueChanged.AddListener([](float v) {
        if (ReplayViewer* viewer = ReplayViewer::instance.get())
            viewer->Seek(static_cast<uint32_t>(v));
    });
    viewer.scrub = Ref<Slider>(scrub);

    ButtonStyle s;
    s.fontSize = 30;
    s.color = kSlate;
    const float y = 62, h = 74;
    auto button = [&](const char* name, const char* label, float x, float w,
                      std::function<void(ReplayViewer&)> op) {
        MakeButton(e, name, bar, label, {0.5f, 0}, {w, h}, {x, y}, s, OnViewer(std::move(op)));
    };
    button("BtnReplayStepBack", "<", -615, 80, [](ReplayViewer& v) { v.StepBy(-1); });
    s.color = kGreen;
    button("BtnReplayPause", "PLAY/PAUSE", -465, 200,
           [](ReplayViewer& v) { v.SetPaused(!v.paused()); });
    s.color = kSlate;
    button("BtnReplayStep", ">", -315, 80, [](ReplayViewer& v) { v.StepBy(1); });
    const char* names[] = {"BtnReplaySpeed025", "BtnReplaySpeed05", "BtnReplaySpeed1",
                           "BtnReplaySpeed2"};
    const char* labels[] = {"0.25x", "0.5x", "1x", "2x"};
    s.color = kBlue;
    for (int i = 0; i < 4; ++i) {
        const float speed = ReplayViewer::kSpeeds[i];
        button(names[i], labels[i], -190 + i * 115, 105,
               [speed](ReplayViewer& v) { v.SetSpeed(speed); });
    }
    s.color = kPurple;
    button("BtnReplayCamera", "CAMERA", 345, 170,
           [](ReplayViewer& v) { v.SetCameraMode(replay::NextCameraMode(v.cameraMode())); });
    s.color = kRed;
    button("BtnReplayExit", "EXIT", 560, 170, [](ReplayViewer& v) { v.Exit(); });

    GameObject* keys = Rect(e, "ReplayKeys", controls, {0, 1}, {620, 330}, {330, -420});
    PanelLook(keys, kPanel, 22);
    Text* legend = Label(e, "ReplayKeysText", keys,
                         "REPLAY KEYS\n"
                         "Space  pause / play\n"
                         ",  .  one frame back / on\n"
                         "1 2 3 4  speed 0.25x 0.5x 1x 2x\n"
                         "C  camera: follow, orbit, free\n"
                         "WASD  fly   Q/E  down/up   Shift  faster\n"
                         "mouse drag  look / orbit   wheel  zoom\n"
                         "Esc  back to the map",
                         26, {0.5f, 0.5f}, {590, 310});
    legend->alignment = TextAnchor::MiddleLeft;

    Text* score = Label(e, "ReplayScore", controls, "", 40, {0.5f, 1}, {1000, 60}, {0, -330});
    score->color = kYellow;
    viewer.scoreText = Ref<Text>(score);
    Text* popup = Label(e, "ReplayPopups", controls, "", 44, {0.5f, 0.5f}, {560, 280}, {460, 30});
    popup->color = kYellow;
    popup->bold = true;
    viewer.popupText = Ref<Text>(popup);
    viewer.controls = Ref<GameObject>(controls);
    controls->SetActive(false);
}

}  // namespace

ReplayViewer* BuildReplayPanel(Engine& e) {
    GameObject* canvas = MakeCanvas(e, "ReplayCanvas", 50);
    auto* viewer = canvas->AddComponent<ReplayViewer>();
    BuildEndPanel(e, canvas, *viewer);
    BuildControls(e, canvas, *viewer);
    return viewer;
}

}  // namespace ty::content
