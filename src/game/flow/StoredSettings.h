#pragma once
// Readers of the stored values that more than one place acts on, so that the
// main menu and the map scenes agree on what a bad value means.
#include <limits>

#include "platform/io/SettingsStore.h"

namespace ty {

// "PlayerSkin" as an index into `skinCount` skins; absent, mistyped or out of
// range reads as the first skin.
inline int StoredSkin(const SettingsStore* s, int skinCount) {
    if (!s || skinCount <= 0) return 0;
    return s->GetIntInRange("PlayerSkin", 0, skinCount - 1, 0);
}

// "HighScore"; a negative or mistyped value reads as no score yet.
inline int StoredHighScore(const SettingsStore* s) {
    return s ? s->GetIntInRange("HighScore", 0, std::numeric_limits<int>::max(), 0) : 0;
}

}  // namespace ty
