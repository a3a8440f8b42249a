#include "game/editor/EditorStateUI.h"

#include <charconv>

#include "game/editor/EditorController.h"
#include "game/progression/SpinWheelController.h"
#include "platform/ui/Ui.h"

namespace ty {
namespace {
void Show(const Ref<GameObject>& g, bool value) {
    if (g) g->SetActive(value);
}
EditorController* Editor() { return EditorController::instance.get(); }
}  // namespace

void EditorStateUI::VisitRefs(RefRemapper& r) {
    r(panelEditorIdle);
    r(panelEditorShop);
    r(panelEditorPlace);
    r(pickupActive);
    r(pickupUnActive);
    r(btnCopyActive);
    r(btnCopyUnActive);
    r(btnDeletePlace);
    r(sliderX);
    r(sliderY);
    r(sliderZ);
    r(_sliderRX);
    r(_sliderRY);
    r(_sliderRZ);
    r(distanceSliderText);
    r(_distanceSlider);
    r(btnUndo);
    r(btnRedo);
}

std::string EditorStateUI::FormatDistance(float metres) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, metres, std::chars_format::fixed, 1);
    if (ec != std::errc()) return " m";
    std::string s(buf, end);
    if (s == "-0.0") s = "0.0";
    return s + " m";
}

void EditorStateUI::Start() {
    if (_distanceSlider && distanceSliderText)
        distanceSliderText->text = FormatDistance(_distanceSlider->value());
}

bool EditorStateUI::CanUndo() {
    EditorController* e = Editor();
    return e && (e->history().CanUndo() || e->isObjectSelected());
}

bool EditorStateUI::CanRedo() {
    EditorController* e = Editor();
    return e && e->history().CanRedo() && !e->isObjectSelected();
}

void EditorStateUI::Update() {
    if (btnUndo) btnUndo->interactable = CanUndo();
    if (btnRedo) btnRedo->interactable = CanRedo();
}

void EditorStateUI::ShowPanel(Panel panel) {
    shownPanel = panel;
    placingOpen = panel == Panel::Placing;
    Show(panelEditorIdle, panel == Panel::Idle);
    Show(panelEditorShop, panel == Panel::Shop);
    Show(panelEditorPlace, panel == Panel::Placing);
}

void EditorStateUI::ActiveEditor() { ShowPanel(Panel::Shop); }

void EditorStateUI::OpenShop() {
    if (EditorController* e = Editor(); e && e->isObjectSelected()) return;
    ShowPanel(Panel::Shop);
}

void EditorStateUI::OpenPlace() {
    EditorController* editor = Editor();
    bool holding = editor && editor->isObjectSelected();
    ShowPanel(holding ? Panel::Placing : Panel::Idle);
    if (holding) {
        deleteShown = !editor->isCurrentSpawner;
        Show(btnDeletePlace, deleteShown);
        ResetSliders();
        Log::Info("NotNull");
    } else {
        Log::Info("Null");
    }
}

void EditorStateUI::ShowPickup(bool value) {
    pickupEnabled = value;
    Show(pickupActive, value);
    Show(pickupUnActive, !value);
}

void EditorStateUI::ShowCopy(bool value) {
    copyEnabled = value;
    Show(btnCopyActive, value);
    Show(btnCopyUnActive, !value);
}

void EditorStateUI::ActivePickAp(bool value, bool isSpawner) {
    if (pickupEnabled == value) return;
    ShowPickup(value);
    if (!value)
        ShowCopy(false);
    else if (!isSpawner)
        ShowCopy(true);
}

void EditorStateUI::SetSliderSValue(Vector3 axis) {
    const float components[3] = {axis.x, axis.y, axis.z};
    const Ref<GameObject>* sliders[3] = {&sliderX, &sliderY, &sliderZ};
    for (int i = 0; i < 3; ++i) {
        sliderShown[i] = components[i] > 0.0f;
        Show(*sliders[i], sliderShown[i]);
    }
}

// ---- buttons and sliders ----

void EditorStateUI::PickupObject() {
    if (EditorController* e = Editor()) e->PickupObject();
}
void EditorStateUI::PlaceObject() {
    if (EditorController* e = Editor()) e->PlaceObject();
}
void EditorStateUI::DeleteObject() {
    if (EditorController* e = Editor()) e->DeleteObject();
}
void EditorStateUI::CopyObjet() {
    if (EditorController* e = Editor()) e->CopyObject();
}
void EditorStateUI::SpawnObject(int objectID, EditorObjectType type) {
    if (EditorController* e = Editor()) e->SpawnObject(objectID, type);
}
void EditorStateUI::Undo() {
    if (EditorController* e = Editor()) e->Undo();
}
void EditorStateUI::Redo() {
    if (EditorController* e = Editor()) e->Redo();
}

void EditorStateUI::Rotate(const Ref<Slider>& slider, Vector3 axis) {
    if (EditorController* e = Editor(); e && slider) e->RotateObject(axis, slider->value());
}
void EditorStateUI::RotateX() { Rotate(_sliderRX, Vector3::right()); }
void EditorStateUI::RotateY() { Rotate(_sliderRY, Vector3::up()); }
void EditorStateUI::RotateZ() { Rotate(_sliderRZ, Vector3::forward()); }

void EditorStateUI::ResetSliders() {
    for (const Ref<Slider>* s : {&_sliderRX, &_sliderRY, &_sliderRZ})
        if (*s) (*s)->SetValueWithoutNotify(0.0f);
    if (EditorController* e = Editor()) e->ResetDelta();
}

void EditorStateUI::ChangeSliderDistanceValue() {
    if (!_distanceSlider) return;
    float v = _distanceSlider->value();
    if (EditorController* e = Editor()) e->distanceRuntime = v;
    if (distanceSliderText) distanceSliderText->text = FormatDistance(v);
}

void EditorStateUI::ActiveSpinWheel() {
    if (SpinWheelController* w = SpinWheelController::instance.get()) w->ActiveSpinWheel(true);
}

}  // namespace ty
