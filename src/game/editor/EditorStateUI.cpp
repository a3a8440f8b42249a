#include "game/editor/EditorStateUI.h"

#include "game/editor/EditorController.h"

namespace ty {
namespace {
void Show(const Ref<GameObject>& g, bool value) {
    if (g) g->SetActive(value);
}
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

void EditorStateUI::OpenPlace() {
    EditorController* editor = EditorController::instance.get();
    bool holding = editor && editor->isObjectSelected();
    placingOpen = holding;
    Show(panelEditorIdle, !holding);
    Show(panelEditorShop, false);
    Show(panelEditorPlace, holding);
    if (holding) {
        deleteShown = !editor->isCurrentSpawner;
        Show(btnDeletePlace, deleteShown);
        Log::Info("NotNull");
    } else {
        Log::Info("Null");
    }
}

}  // namespace ty
