#include "game/progression/RewardClock.h"

#include "platform/core/Log.h"
#include "platform/core/QuoteText.h"
#include "platform/io/SettingsStore.h"

namespace ty {

std::string CountdownText(int64_t left) {
    if (left < 0) left = 0;
    const int64_t h = left / 3600, m = left / 60 % 60, s = left % 60;
    if (h > 0) return std::to_string(h) + " hours " + std::to_string(m) + " minutes";
    if (m > 0) return std::to_string(m) + " minutes";
    return std::to_string(s) + " seconds";
}

int64_t WholeHoursBetween(LocalSeconds from, LocalSeconds to) { return (to - from) / 3600; }

std::optional<LocalSeconds> StoredTime(SettingsStore* store, std::string_view key) {
    if (!store) return std::nullopt;
    const std::string text = store->GetString(key);
    if (text.empty()) return std::nullopt;
    auto t = ParseLocalTime(text);
    if (!t) {
        Log::Warning("reward time " + QuoteText(text) + " under " + QuoteText(std::string(key)) +
                     " is not a date; it is dropped");
        store->SetString(key, "");
    }
    return t;
}

void StoreTime(SettingsStore* store, std::string_view key, LocalSeconds t) {
    if (store) store->SetString(key, FormatLocalTime(t));
}

}  // namespace ty
