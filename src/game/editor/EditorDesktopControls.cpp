#include "game/editor/EditorDesktopControls.h"

#include <array>

#include "game/editor/CameraEditor.h"
#include "game/editor/EditorController.h"
#include "game/editor/EditorStateUI.h"
#include "game/flow/GameManager.h"
#include "game/player/InputSystemUI.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

namespace ty {
namespace {

constexpr std::array kBindings{
    KeyBinding{"W A S D / arrow keys", "Fly"},
    KeyBinding{"E / Q", "Fly up / down"},
    KeyBinding{"Shift", "Fly faster"},
    KeyBinding{"Right mouse button + move", "Look around"},
    KeyBinding{"Left drag on the right half", "Look around, as a finger would"},
    KeyBinding{"Left click", "Pick up, or place what you hold"},
    KeyBinding{"Mouse wheel", "Hold closer or farther"},
    KeyBinding{"Delete", "Delete the held object"},
    KeyBinding{"Ctrl+D", "Copy what you look at"},
    KeyBinding{"Ctrl+Z", "Undo"},
    KeyBinding{"Ctrl+Y / Ctrl+Shift+Z", "Redo"},
};

float KeyPair(const Input& in, Key minus1, Key minus2, Key plus1, Key plus2) {
    float v = 0.0f;
    if (in.GetKey(plus1) || in.GetKey(plus2)) v += 1.0f;
    if (in.GetKey(minus1) || in.GetKey(minus2)) v -= 1.0f;
    return v;
}

}  // namespace

bool EditorDesktopControls::ClickOnWorld(const Input& in) const {
    UiSystem* ui = engine().GetSystem<UiSystem>();
    if (!ui || !ui->IsPointerOverUi(in.mousePosition())) return true;
    // The look area lies over the world: a click there is a click on the world.
    InputSystemUI* hub = InputSystemUI::instance.get();
    return hub && hub->_TouchField && hub->_TouchField->pressed() &&
           hub->_TouchField->pointerId() == kMousePointerId;
}

std::span<const KeyBinding> EditorKeyBindings() { return kBindings; }

void EditorDesktopControls::VisitRefs(RefRemapper& r) {
    r(camera);
    r(panels);
}

void EditorDesktopControls::StopFlying() {
    if (camera) camera->keyMove = {};
}

void EditorDesktopControls::OnDisable() { StopFlying(); }

void EditorDesktopControls::Update() {
    Input* in = engine().GetSystem<Input>();
    GameManager* gm = GameManager::instance.get();
    EditorController* editor = EditorController::instance.get();
    if (!in || !gm || gm->_GameState != GameState::Editor || DesktopKeysBlocked(engine())) {
        StopFlying();
        return;
    }
    const bool ctrl = in->GetKey(Key::Ctrl);
    const bool shift = in->GetKey(Key::Shift);
    if (CameraEditor* cam = camera.get()) {
        if (ctrl) {
            cam->keyMove = {};
        } else {
            cam->keyMove = {KeyPair(*in, Key::A, Key::LeftArrow, Key::D, Key::RightArrow),
                            KeyPair(*in, Key::Q, Key::Q, Key::E, Key::E),
                            KeyPair(*in, Key::S, Key::DownArrow, Key::W, Key::UpArrow)};
        }
        cam->keySpeedFactor = shift ? kFastFactor : 1.0f;
        if (in->GetMouseButton(MouseButton::Right))
            cam->Look(in->GetAxis("Mouse X") * kMouseLookDegrees,
                      -in->GetAxis("Mouse Y") * kMouseLookDegrees);
    }
    if (!editor) return;

    if (in->GetMouseButtonDown(MouseButton::Left) && ClickOnWorld(*in)) {
        if (editor->isObjectSelected())
            editor->PlaceObject();
        else if (editor->selectableTransform)
            editor->PickupObject();
    }
    // The distance slider belongs to the placing panel: the wheel works while holding.
    if (float wheel = in->mouseScrollDelta().y; wheel != 0.0f && editor->isObjectSelected()) {
        Slider* s = panels ? panels->_distanceSlider.get() : nullptr;
        if (s)
            s->SetValue(s->value() + wheel * kWheelMetres);  // the slider clamps and labels
        else
            editor->distanceRuntime =
                std::max(0.0f, editor->distanceRuntime + wheel * kWheelMetres);
    }
    if (in->GetKeyDown(Key::Delete)) editor->DeleteObject();
    if (ctrl && in->GetKeyDown(Key::D)) editor->CopyObject();
    if (ctrl && in->GetKeyDown(Key::Z)) {
        if (shift)
            editor->Redo();
        else
            editor->Undo();
    }
    if (ctrl && in->GetKeyDown(Key::Y)) editor->Redo();
}

}  // namespace ty
