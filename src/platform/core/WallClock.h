#pragma once
// The one wall clock of the game's timed rewards (free spins, daily prizes).
// It reads the device's local civil time, in whole seconds, with no time
// zone: differences are plain seconds between two readings, as the stored
// reward times are local too. A run may pin it to a given moment (the
// `--clock` flag); a pinned clock then moves with the engine's unscaled time,
// so scripted runs repeat exactly. Either kind can be moved on (or back) by a
// number of seconds, so tests never wait a day. One per engine, through
// `WallClockOf`. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ty {

class Engine;

// Seconds since 1970-01-01T00:00:00 of the local calendar.
using LocalSeconds = int64_t;

class WallClock {
public:
    // From now on Now() starts at `at`, when the engine's unscaled time reads `engineSeconds`.
    void Pin(LocalSeconds at, double engineSeconds);
    // Moves every later reading by `seconds` (negative sets the clock back).
    void Advance(int64_t seconds) { offset_ += seconds; }
    bool pinned() const { return pinned_.has_value(); }
    // The device's clock, or the pinned one; `engineSeconds` is the engine's unscaled time.
    LocalSeconds Now(double engineSeconds) const;

private:
    std::optional<LocalSeconds> pinned_;
    double pinnedAtEngine_ = 0;
    int64_t offset_ = 0;
};

// This engine's clock.
WallClock& WallClockOf(Engine& engine);
// Now, on this engine's clock.
LocalSeconds WallNow(Engine& engine);

// The device's local time now.
LocalSeconds DeviceLocalNow();

// "YYYY-MM-DDTHH:MM:SS", the text reward times are stored in.
std::string FormatLocalTime(LocalSeconds t);
// Reads "YYYY-MM-DD", "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS" (a space may
// stand for the T); nothing for any other text or an impossible date.
std::optional<LocalSeconds> ParseLocalTime(std::string_view text);
// Reads a signed duration: plain seconds ("90", "-30") or a number with one
// unit of s, m, h or d ("24h", "1.5d"); nothing for any other text.
std::optional<int64_t> ParseDuration(std::string_view text);

}  // namespace ty
