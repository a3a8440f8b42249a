#include "game/player/DesktopControls.h"

#include <array>

#include "game/flow/GameManager.h"
#include "game/flow/UIController.h"
#include "game/player/InputSystemUI.h"
#include "game/player/PlayerController.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"
#include "services/AdsManager.h"

namespace ty {

namespace {

constexpr std::array kBindings{
    KeyBinding{"W A S D / arrow keys", "Walk"},
    KeyBinding{"Right mouse button + move", "Look around"},
    KeyBinding{"Left drag on the right half", "Look around, as a finger would"},
    KeyBinding{"Space", "Jump"},
    KeyBinding{"F", "Kick"},
    KeyBinding{"Q", "Punch"},
    KeyBinding{"Left mouse button", "Fire; hold to keep firing"},
    KeyBinding{"G", "Drop the weapon"},
    KeyBinding{"V", "Change the camera view"},
    KeyBinding{"E / Gamepad Y", "Get into a car, or out"},
    KeyBinding{"W A S D / Space / Shift", "In a car: drive, handbrake, nitro"},
    KeyBinding{"Arrow keys", "In a car: drive, as W A S D"},
    KeyBinding{"C", "In a car: change the camera"},
    KeyBinding{"R", "In a car: back on its wheels"},
    KeyBinding{"R", "Turn into a ragdoll"},
    KeyBinding{"Enter", "Restart"},
    KeyBinding{"T", "At the end of a run: watch it again"},
    KeyBinding{"Esc", "Pause menu, or close the key list"},
    KeyBinding{"Ctrl+S", "Save the map"},
    KeyBinding{"F1", "Show or hide the key list"},
    KeyBinding{"F11", "Fullscreen"},
    KeyBinding{"F12", "Save a screenshot"},
    KeyBinding{"Gamepad sticks", "Walk and look around"},
    KeyBinding{"Gamepad A / Start", "Jump / pause menu"},
    KeyBinding{"Gamepad triggers", "Fire the weapon"},
    KeyBinding{"Pad stick / triggers / A", "In a car: steer, pedals, handbrake"},
    KeyBinding{"Gamepad B / X", "In a car: nitro, camera"},
};

bool OnScreen(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }

}  // namespace

std::span<const KeyBinding> DesktopKeyBindings() { return kBindings; }

bool DesktopKeysBlocked(const Engine& engine) {
    UIController* ui = UIController::instance.get();
    return (ui && (ui->IsPaused() || ui->isControlsOpen())) ||
           AdsManager::FullScreenAdShowing(engine);
}

void DesktopControls::OnDisable() {
    // Releases what is still held, because no Update will run to notice the key going up.
    if (jumpHeld_ && InputSystemUI::instance) InputSystemUI::instance->ActiveJump(false);
    if (firing_ && UIController::instance) UIController::instance->Shoot(false);
    jumpHeld_ = firing_ = false;
}

void DesktopControls::Update() {
    Input* in = engine().GetSystem<Input>();
    UIController* ui = UIController::instance.get();
    GameManager* gm = GameManager::instance.get();
    if (!in || !ui) return;
    bool paused = ui->IsPaused();
    bool listOpen = ui->isControlsOpen();
    // A full-screen advertisement covers everything: no key reaches the game or its panels.
    bool adUp = AdsManager::FullScreenAdShowing(engine());
    // The key list covers the game like the pause panel: no play keys under it.
    bool blocked = DesktopKeysBlocked(engine());

    bool jump = !blocked && (in->GetKey(Key::Space) || in->GetKey(Key::JoystickA));
    if (jump != jumpHeld_) {
        jumpHeld_ = jump;
        if (InputSystemUI* hub = InputSystemUI::instance.get()) hub->ActiveJump(jump);
    }

    bool wantFire = false;
    // Fire only reaches a held weapon: without one a press would switch to the weapon view.
    if (!blocked && OnScreen(ui->panelPlayerWeapon)) {
        wantFire = in->GetKey(Key::JoystickRightTrigger) || in->GetKey(Key::JoystickLeftTrigger);
        if (in->GetMouseButton(MouseButton::Left)) {
            UiSystem* uiSys = engine().GetSystem<UiSystem>();
            InputSystemUI* hub = InputSystemUI::instance.get();
            bool onLookArea = hub && hub->_TouchField && hub->_TouchField->pressed() &&
                              hub->_TouchField->pointerId() == kMousePointerId;
            if (firing_ || onLookArea || !uiSys || !uiSys->IsPointerOverUi(in->mousePosition()))
                wantFire = true;
        }
    }
    if (wantFire != firing_) {
        firing_ = wantFire;
        ui->Shoot(wantFire);
    }

    if (adUp) return;
    if (in->GetKeyDown(Key::F1)) ui->OpenCloseControls(!listOpen);
    if (in->GetKeyDown(Key::Escape) || in->GetKeyDown(Key::JoystickStart)) {
        if (listOpen)
            ui->OpenCloseControls(false);
        else
            ui->OpenClosePause(!paused);
    }
    if (blocked || !gm) return;
    if (in->GetKey(Key::Ctrl) && in->GetKeyDown(Key::S)) {
        ui->QuickSave();
        return;
    }
    if (in->GetKeyDown(Key::F) && OnScreen(ui->panelPlayerNoWeapon)) ui->KickPlayer();
    if (in->GetKeyDown(Key::Q) && OnScreen(ui->panelPlayerNoWeapon)) ui->PunchPlayer();
    if (in->GetKeyDown(Key::G) && OnScreen(ui->panelPlayerWeapon)) ui->DropWeapon();
    if (in->GetKeyDown(Key::V) && OnScreen(ui->panelPlayer)) ui->ChangeCameraView();
    const bool inCar =
        gm->currentPlayer && gm->_playerController && gm->_playerController->IsPlayerInCar();
    if ((in->GetKeyDown(Key::E) || in->GetKeyDown(Key::JoystickY)) &&
        (inCar || OnScreen(ui->btnDrive)))
        ui->Drive();
    // In a car R sets the car back on its wheels instead.
    if (in->GetKeyDown(Key::R) && gm->_GameState == GameState::Player && !inCar)
        ui->ActiveRagdoll();
    if (in->GetKeyDown(Key::Enter) && gm->_GameState != GameState::Editor) ui->ActivePlayer();
}

}  // namespace ty
