#include "content/CarPanel.h"

#include <algorithm>

#include "content/UiKit.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIController.h"
#include "game/player/InputSystemUI.h"
#include "platform/core/Core.h"
#include "platform/ui/Widgets.h"
#include "vehicles/CarCamera.h"
#include "vehicles/VehicleUiButton.h"

namespace ty::content {

using namespace ui;
using namespace ui::palette;

namespace {

// A button held down by the thumb: pressed from finger down until finger up.
Button* Pedal(Engine& e, const char* name, GameObject* panel, const char* label, Vector2 anchor,
              Vector2 position, Vector2 size, Color color, bool round = true) {
    ButtonStyle s;
    s.color = color;
    s.round = round;
    // A label inside a circle must fit it; a wide button takes a full-size one.
    s.fontSize = round ? std::min(38.0f, size.x * 0.2f) : 32.0f;
    return MakeButton(e, name, panel, label, anchor, size, position, s);
}

Ref<VehicleUiButton> Held(Button* b) {
    return Ref<VehicleUiButton>(b->gameObject().AddComponent<VehicleUiButton>());
}

}  // namespace

void BuildCarPanel(Engine& e, GameObject* panel, InputSystemUI& input) {
    const Vector2 left{0, 0}, right{1, 0};
    MobileCarInput& car = input._MobileCarInput;
    car.steerLeft =
        Held(Pedal(e, "BtnSteerLeft", panel, "LEFT", left, {170, 200}, {220, 220}, kSlate));
    car.steerRight =
        Held(Pedal(e, "BtnSteerRight", panel, "RIGHT", left, {430, 200}, {220, 220}, kSlate));
    car.accelerate = Held(Pedal(e, "BtnGas", panel, "GAS", right, {-170, 200}, {240, 240}, kGreen));
    car.decelerate =
        Held(Pedal(e, "BtnBrake", panel, "BRAKE", right, {-430, 150}, {190, 190}, kRed));
    car.handBrake = Held(Pedal(e, "BtnHandbrake", panel, "HANDBRAKE", right, {-430, 330},
                               {260, 100}, kYellow, false));
    Button* nitro = Pedal(e, "BtnNitro", panel, "NITRO", right, {-170, 440}, {170, 170}, kPurple);
    input._NitroButton = Ref<Selectable>(nitro);

    ButtonStyle side;
    side.fontSize = 30;
    // The drive button's twin on this panel: the same press gets the driver out.
    MakeButton(e, "BtnGetOut", panel, "GET OUT", {0.5f, 1}, {200, 84}, {-130, -110}, side, [] {
        if (UIController* ui = UIController::instance.get()) ui->Drive();
    });
    side.color = kSlate;
    MakeButton(e, "BtnCarCamera", panel, "CAMERA", {0.5f, 1}, {200, 84}, {130, -110}, side, [] {
        GameManager* gm = GameManager::instance.get();
        if (CarCamera* cam =
                gm && gm->carCamera ? gm->carCamera->GetComponent<CarCamera>() : nullptr)
            cam->NextView();
    });
}

}  // namespace ty::content
