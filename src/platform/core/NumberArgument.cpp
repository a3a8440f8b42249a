#include "platform/core/NumberArgument.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/core/QuoteText.h"

namespace ty {
namespace {

std::string Bound(double v, bool whole) {
    if (whole) return std::to_string(static_cast<long long>(v));
    char text[64];
    const double mag = std::fabs(v);
    const bool plain = v == 0 || (mag >= 1e-4 && mag < 1e15);
    auto r = std::to_chars(text, text + sizeof text, v,
                           plain ? std::chars_format::fixed : std::chars_format::general);
    return r.ec == std::errc() ? std::string(text, r.ptr) : std::to_string(v);
}

std::string RangeText(const NumberRange& r) {
    return std::string(r.whole ? "a whole number" : "a number") + " from " + Bound(r.min, r.whole) +
           " to " + Bound(r.max, r.whole);
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text, const NumberRange& range,
                                  std::string& error) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    double value = 0;
    bool ok = false;
    if (range.whole) {
        long long n = 0;
        auto r = std::from_chars(begin, end, n);
        ok = r.ec == std::errc() && r.ptr == end;
        value = static_cast<double>(n);
    } else {
        auto r = std::from_chars(begin, end, value, std::chars_format::general);
        ok = r.ec == std::errc() && r.ptr == end && std::isfinite(value);
    }
    if (ok && value >= range.min && value <= range.max) return value;
    error = "needs " + RangeText(range) + ", not " + QuoteText(text);
    return std::nullopt;
}

bool ParseNumbers(std::span<const std::string> words, const NumberRange& range,
                  std::span<float> out, std::string& error) {
    for (size_t k = 0; k < words.size() && k < out.size(); ++k) {
        auto v = ParseNumber(words[k], range, error);
        if (!v) return false;
        out[k] = static_cast<float>(*v);
    }
    return true;
}

std::optional<std::vector<double>> ParseNumberList(std::string_view text, size_t count,
                                                   const NumberRange& range, std::string& error) {
    std::vector<double> values;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string_view part = text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        auto v = ParseNumber(part, range, error);
        if (!v) return std::nullopt;
        values.push_back(*v);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (values.size() != count) {
        error =
            "needs " + std::to_string(count) + " comma-separated numbers, not " + QuoteText(text);
        return std::nullopt;
    }
    return values;
}

}  // namespace ty
