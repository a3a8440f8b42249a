#include "game/flow/SettingsSaver.h"

#include "game/flow/NoticeBanner.h"
#include "platform/io/SettingsStore.h"

namespace ty {

void SettingsSaver::Update() {
    SettingsStore* store = engine().settings();
    if (!store || !store->IsDirty()) {
        dirtySince_ = -1.0;
        return;
    }
    const double now = time().unscaledTime;
    if (dirtySince_ < 0.0) dirtySince_ = now;
    if (now - dirtySince_ < delaySeconds || now < retryAt_) return;
    if (!Flush()) retryAt_ = now + retrySeconds;
}

bool SettingsSaver::Flush() {
    SettingsStore* store = engine().settings();
    if (!store || !store->IsDirty()) return true;
    if (store->Save()) {
        dirtySince_ = -1.0;
        retryAt_ = 0.0;
        toldError_.clear();
        return true;
    }
    if (store->saveError() != toldError_) {
        toldError_ = store->saveError();
        NoticeBanner::Post("Settings could not be saved: " + toldError_);
    }
    return false;
}

void SettingsSaver::FlushNow() {
    if (SettingsSaver* saver = instance.get()) saver->Flush();
}

}  // namespace ty
