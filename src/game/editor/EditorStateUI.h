#pragma once
// The editor interface: three panels that take turns (the shop when the
// editor opens, idle while nothing is held, placing while something is), the
// pick-up and copy buttons that light up when the view ray rests on an
// object, the rotation sliders, the hold-distance slider with its label and
// the undo and redo buttons. Every control forwards to the editor controller.
// Every view is optional; the flags record what was last shown, so a scene
// without panels still says what it would show. Main thread only.
#include <string>

#include "game/maps/LevelDocument.h"
#include "platform/core/Core.h"

namespace ty {

class Button;
class Slider;
class Text;

class EditorStateUI : public Behaviour<EditorStateUI> {
public:
    enum class Panel { Shop, Idle, Placing };

    Ref<GameObject> panelEditorIdle;
    Ref<GameObject> panelEditorShop;
    Ref<GameObject> panelEditorPlace;
    Ref<GameObject> pickupActive, pickupUnActive;
    Ref<GameObject> btnCopyActive, btnCopyUnActive;
    Ref<GameObject> btnDeletePlace;
    // The rows of the X, Y and Z rotation sliders, shown per axis.
    Ref<GameObject> sliderX, sliderY, sliderZ;
    Ref<Slider> _sliderRX, _sliderRY, _sliderRZ;
    Ref<Text> distanceSliderText;
    Ref<Slider> _distanceSlider;
    Ref<Button> btnUndo, btnRedo;

    bool pickupEnabled = false;
    bool copyEnabled = false;
    bool placingOpen = false;
    bool deleteShown = false;
    bool sliderShown[3] = {false, false, false};
    Panel shownPanel = Panel::Shop;

    // Writes the distance label from the slider's starting value.
    void Start() override;
    // Keeps the undo and redo buttons in step with the history.
    void Update() override;
    // The panel this sits on is the editor's: showing it opens the editor's interface.
    void OnEnable() override { ActiveEditor(); }
    void VisitRefs(RefRemapper& r) override;

    // The editor opens in the shop.
    void ActiveEditor();
    // Ignored while an object is held: it must be placed or deleted first.
    void OpenShop();
    // The placing panel while the editor holds an object (with the sliders back at 0),
    // else the idle panel.
    void OpenPlace();
    // `isSpawner` keeps the copy button disabled; a button that already looks
    // the asked way is left alone.
    void ActivePickAp(bool value, bool isSpawner);
    // Shows the slider of each axis whose component is above 0.
    void SetSliderSValue(Vector3 axis);

    // ---- buttons and sliders ----
    void PickupObject();
    void PlaceObject();
    void DeleteObject();
    void CopyObjet();
    void SpawnObject(int objectID, EditorObjectType type);
    void RotateX();
    void RotateY();
    void RotateZ();
    // The sliders go to 0 without turning anything; the next movement starts from there.
    void ResetSliders();
    void ChangeSliderDistanceValue();
    void Undo();
    void Redo();
    // Opens the spin wheel; does nothing without one.
    void ActiveSpinWheel();

    // "8.0 m": one decimal, a point, then " m".
    static std::string FormatDistance(float metres);
    // What the undo and redo buttons allow now (also without buttons).
    static bool CanUndo();
    static bool CanRedo();

private:
    void ShowPanel(Panel panel);
    void ShowPickup(bool value);
    void ShowCopy(bool value);
    void Rotate(const Ref<Slider>& slider, Vector3 axis);
};

}  // namespace ty
