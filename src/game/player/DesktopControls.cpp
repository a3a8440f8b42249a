#include "game/player/DesktopControls.h"

#include "game/flow/GameManager.h"
#include "game/flow/UIController.h"
#include "game/player/InputSystemUI.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace ty {

void DesktopControls::OnDisable() {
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

    bool jump = !paused && (in->GetKey(Key::Space) || in->GetKey(Key::JoystickA));
    if (jump != jumpHeld_) {
        jumpHeld_ = jump;
        if (InputSystemUI* hub = InputSystemUI::instance.get()) hub->ActiveJump(jump);
    }

    bool wantFire = false;
    if (!paused) {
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

    if (in->GetKeyDown(Key::Escape) || in->GetKeyDown(Key::JoystickStart))
        ui->OpenClosePause(!paused);
    if (paused || !gm) return;
    if (in->GetKeyDown(Key::R) && gm->_GameState == GameState::Player) ui->ActiveRagdoll();
    if (in->GetKeyDown(Key::Enter) && gm->_GameState != GameState::Editor) ui->ActivePlayer();
}

}  // namespace ty
