#pragma once
// The reward timers' shared pieces: the countdown text and the stored
// reward times, both on the engine's wall clock (platform/core/WallClock.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/WallClock.h"

namespace ty {

class SettingsStore;

// "H hours M minutes" with at least a whole hour left, "M minutes" under an
// hour, "S seconds" under a minute; 0 or less reads "0 seconds".
std::string CountdownText(int64_t secondsLeft);

// Whole hours from `from` to `to`, truncated.
int64_t WholeHoursBetween(LocalSeconds from, LocalSeconds to);

// The time stored under `key`: nothing when absent or empty; text that no longer
// reads as a time is logged, removed and read as nothing.
std::optional<LocalSeconds> StoredTime(SettingsStore* store, std::string_view key);
void StoreTime(SettingsStore* store, std::string_view key, LocalSeconds t);

}  // namespace ty
