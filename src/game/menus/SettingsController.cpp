#include "game/menus/SettingsController.h"

#include "platform/audio/SoundSystem.h"
#include "platform/io/SettingsStore.h"

namespace ty {

void SettingsController::SoundOnOff() {
    SettingsStore* s = engine().settings();
    bool muted = s && !s->GetSwitch("sound", 0, 1, true);
    if (SoundSystem* sound = engine().GetSystem<SoundSystem>())
        sound->SetListenerVolume(muted ? 0.0f : 1.0f);
}

}  // namespace ty
