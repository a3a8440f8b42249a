#include "platform/core/WallClock.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/core/Engine.h"

namespace ty {

namespace {

using namespace std::chrono;

LocalSeconds FromCivil(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    const sys_days day = year_month_day{year{y}, month{mo}, std::chrono::day{d}};
    return static_cast<LocalSeconds>(day.time_since_epoch().count()) * 86400 + h * 3600 + mi * 60 +
           s;
}

// Exactly `n` digits at `pos`.
std::optional<int> Digits(std::string_view t, size_t pos, size_t n) {
    if (pos + n > t.size()) return std::nullopt;
    int v = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        v = v * 10 + (t[i] - '0');
    }
    return v;
}

}  // namespace

void WallClock::Pin(LocalSeconds at, double engineSeconds) {
    pinned_ = at;
    pinnedAtEngine_ = engineSeconds;
    offset_ = 0;
}

LocalSeconds WallClock::Now(double engineSeconds) const {
    // Frame deltas add up a hair short of whole seconds; a microsecond makes them whole.
    const LocalSeconds base =
        pinned_
            ? *pinned_ + static_cast<int64_t>(std::floor(engineSeconds - pinnedAtEngine_ + 1e-6))
            : DeviceLocalNow();
    return base + offset_;
}

WallClock& WallClockOf(Engine& engine) { return engine.State<WallClock>(); }

LocalSeconds WallNow(Engine& engine) { return WallClockOf(engine).Now(engine.time().unscaledTime); }

LocalSeconds DeviceLocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                     static_cast<unsigned>(local.tm_mday), local.tm_hour, local.tm_min,
                     local.tm_sec);
}

std::string FormatLocalTime(LocalSeconds t) {
    const int64_t days = t >= 0 ? t / 86400 : -((-t + 86399) / 86400);
    const int64_t rest = t - days * 86400;
    const year_month_day ymd{sys_days{std::chrono::days{days}}};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60));
    return text;
}

std::optional<LocalSeconds> ParseLocalTime(std::string_view t) {
    auto y = Digits(t, 0, 4), mo = Digits(t, 5, 2), d = Digits(t, 8, 2);
    if (!y || !mo || !d || t[4] != '-' || t[7] != '-') return std::nullopt;
    const year_month_day ymd{year{*y}, month{static_cast<unsigned>(*mo)},
                             day{static_cast<unsigned>(*d)}};
    if (!ymd.ok()) return std::nullopt;
    int h = 0, mi = 0, s = 0;
    if (t.size() > 10) {
        if (t[10] != 'T' && t[10] != ' ') return std::nullopt;
        auto hh = Digits(t, 11, 2), mm = Digits(t, 14, 2);
        if (!hh || !mm || t.size() < 16 || t[13] != ':') return std::nullopt;
        h = *hh;
        mi = *mm;
        if (t.size() > 16) {
            auto ss = Digits(t, 17, 2);
            if (!ss || t[16] != ':' || t.size() != 19) return std::nullopt;
            s = *ss;
        }
        if (h > 23 || mi > 59 || s > 59) return std::nullopt;
    }
    return FromCivil(*y, static_cast<unsigned>(*mo), static_cast<unsigned>(*d), h, mi, s);
}

std::optional<int64_t> ParseDuration(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double unit = 1;
    switch (text.back()) {
        case 's':
            text.remove_suffix(1);
            break;
        case 'm':
            unit = 60;
            text.remove_suffix(1);
            break;
        case 'h':
            unit = 3600;
            text.remove_suffix(1);
            break;
        case 'd':
            unit = 86400;
            text.remove_suffix(1);
            break;
        default:
            break;
    }
    double value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    // A century either way is more than any test needs.
    if (text.empty() || ec != std::errc() || p != end || !std::isfinite(value) ||
        std::abs(value * unit) > 100.0 * 366 * 86400)
        return std::nullopt;
    return static_cast<int64_t>(std::llround(value * unit));
}

}  // namespace ty
