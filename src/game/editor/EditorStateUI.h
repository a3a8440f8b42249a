#pragma once
// The editor interface as the editor controller sees it: the pick-up and copy
// buttons, the rotation sliders and the switch between the idle and placing
// panels. The shop, the slots and the slider callbacks join it with the rest
// of the editor interface. Every view is optional; the flags record what was
// last shown, so a scene without panels still says what it would show.
#include "platform/core/Core.h"

namespace ty {

class EditorStateUI : public Behaviour<EditorStateUI> {
public:
    Ref<GameObject> panelEditorIdle;
    Ref<GameObject> panelEditorShop;
    Ref<GameObject> panelEditorPlace;
    Ref<GameObject> pickupActive, pickupUnActive;
    Ref<GameObject> btnCopyActive, btnCopyUnActive;
    Ref<GameObject> btnDeletePlace;
    // The objects of the X, Y and Z rotation sliders.
    Ref<GameObject> sliderX, sliderY, sliderZ;

    bool pickupEnabled = false;
    bool copyEnabled = false;
    bool placingOpen = false;
    bool deleteShown = false;
    bool sliderShown[3] = {false, false, false};

    void VisitRefs(RefRemapper& r) override;

    // `isSpawner` keeps the copy button disabled; a button that already looks
    // the asked way is left alone.
    void ActivePickAp(bool value, bool isSpawner);
    // Shows the slider of each axis whose component is above 0.
    void SetSliderSValue(Vector3 axis);
    // The placing panel while the editor holds an object, else the idle panel.
    void OpenPlace();

private:
    void ShowPickup(bool value);
    void ShowCopy(bool value);
};

}  // namespace ty
