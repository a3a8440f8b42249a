#pragma once
#include "platform/core/Engine.h"
#include "platform/io/SettingsStore.h"

namespace ty {

// Sound effects play unless the "SFX" setting (1 = on, the default) says otherwise.
inline bool SoundEffectsOn(const Engine& engine) {
    SettingsStore* s = engine.settings();
    return s ? s->GetSwitch("SFX", 1, 0, true) : true;
}

}  // namespace ty
