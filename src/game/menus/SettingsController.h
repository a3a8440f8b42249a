#pragma once
// Applies the master sound switch: "sound" 0 is on, anything else mutes
// everything through the listener volume. Runs at start and on every click
// of the switch.
#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"

namespace ty {

class SettingsController : public Behaviour<SettingsController> {
public:
    static inline SceneSingleton<SettingsController> instance;

    void Awake() override { instance.Claim(*this); }
    void Start() override { SoundOnOff(); }

    void SoundOnOff();
};

}  // namespace ty
