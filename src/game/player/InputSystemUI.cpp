#include "game/player/InputSystemUI.h"

#include <cmath>

#include "platform/core/FailSoft.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/Controls.h"

namespace ty {

void InputSystemUI::VisitRefs(RefRemapper& r) {
    r(_playerInput);
    r(_carInput);
    r(_Joystick);
    r(_TouchField);
    _MobileCarInput.VisitRefs(r);
    r(_NitroButton);
    ChangeSensivity.VisitRefs(r);
}

float InputSystemUI::SensitivityFromSetting(float s) {
    // Maps 25 to 0.005 and 100 to 0.1 in a straight line; the sign of the setting is ignored.
    return std::fabs((std::fabs(s) - 25.0f) / 75.0f * 0.095f + 0.005f);
}

void InputSystemUI::ChangeSensivityf() {
    SettingsStore* store = engine().settings();
    float s = store ? store->GetFloatInRange("sensivity", kSettingMin, kSettingMax, 0.0f) : 0.0f;
    _sensivityLook = SensitivityFromSetting(s);
    ChangeSensivity.Invoke();
}

void InputSystemUI::SetActivePlayerInput(bool value) {
    if (_playerInput) _playerInput->SetActive(value);
    if (_carInput) _carInput->SetActive(!value);
}

void InputSystemUI::SetActiveJoystick(bool value) {
    TY_FAIL_NULL(this, _Joystick, "the touch interface has no joystick");
    _Joystick->Release();
    _Joystick->gameObject().SetActive(value);
}

}  // namespace ty
