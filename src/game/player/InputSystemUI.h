#pragma once
// The scene's touch-input hub: the movement joystick, the look area, the
// walking and driving control sets, the jump button's state and the look
// sensitivity. The character's input adapters read it (see TouchInputLink).
//
// Sensitivity: the "sensivity" setting s (0..100 on the settings slider)
// becomes the look multiplier |(|s| - 25) / 75 * 0.095 + 0.005|, so 25 gives
// 0.005, 100 gives 0.1 and the unset 0 about 0.0267. A stored value outside
// the slider's range reads as unset.
#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Widgets.h"
#include "vehicles/VehicleUiButton.h"

namespace ty {

class InputSystemUI : public Behaviour<InputSystemUI> {
public:
    static inline SceneSingleton<InputSystemUI> instance;
    static constexpr float kDefaultSensitivity = 0.05f;
    // The range of the "sensivity" setting, which the settings slider spans.
    static constexpr float kSettingMin = 0.0f;
    static constexpr float kSettingMax = 100.0f;

    Ref<GameObject> _playerInput;
    Ref<GameObject> _carInput;
    Ref<OnScreenJoystick> _Joystick;
    Ref<LookArea> _TouchField;
    // The five on-screen car buttons (on the car panel, shown with _carInput).
    MobileCarInput _MobileCarInput;
    // The on-screen nitro button beside them; a driven car boosts while it is held.
    Ref<Selectable> _NitroButton;
    float _sensivityLook = kDefaultSensitivity;
    // Run whenever _sensivityLook is recomputed.
    Event<> ChangeSensivity;
    bool isJumping = false;

    void Awake() override { instance.Claim(*this); }
    void Start() override { ChangeSensivityf(); }
    void VisitRefs(RefRemapper& r) override;

    // Re-reads "sensivity" and tells the listeners.
    void ChangeSensivityf();
    // Walking controls on, driving controls off (or the reverse).
    void SetActivePlayerInput(bool value);
    // Releases the joystick as if the finger lifted, then shows or hides it.
    void SetActiveJoystick(bool value);
    void ActiveJump(bool value) { isJumping = value; }

    static float SensitivityFromSetting(float s);
};

}  // namespace ty
