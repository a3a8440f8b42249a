#pragma once
// The one reader of numbers typed on the command line or in scripts: flag
// values, script times and action arguments. The whole word must be the
// number, it must be finite (no nan, inf or overflow) and it must lie in the
// range the caller allows, which the refusal names.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ty {

struct NumberRange {
    double min;
    double max;
    // Only integer spellings ("12", "-3"), no fractions or exponents.
    bool whole = false;
};

// The number `text` spells, or nullopt with `error` = "needs a number from MIN
// to MAX, not 'TEXT'" (a whole number for whole ranges), to follow the name of
// what was being read.
std::optional<double> ParseNumber(std::string_view text, const NumberRange& range,
                                  std::string& error);

// Each of `words` as a number in `range`, into `out` (one per word); false with
// `error` as for ParseNumber at the first word that is not one.
bool ParseNumbers(std::span<const std::string> words, const NumberRange& range,
                  std::span<float> out, std::string& error);

// Comma-separated numbers, exactly `count` of them, each in `range`.
std::optional<std::vector<double>> ParseNumberList(std::string_view text, size_t count,
                                                   const NumberRange& range, std::string& error);

}  // namespace ty
