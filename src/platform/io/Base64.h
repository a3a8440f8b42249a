#pragma once
// Base64 with the standard alphabet and '=' padding, no line breaks. Decoding
// is strict: anything an encoder would not have written is refused, so a
// damaged map file is reported instead of decoding into different bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ty {

std::string Base64Encode(std::span<const uint8_t> bytes);

// nullopt for characters outside the alphabet (whitespace included), a length
// that is not a multiple of 4, '=' anywhere but the last one or two places, or
// non-zero bits under the padding; `error` then says which and where.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text,
                                                 std::string* error = nullptr);

}  // namespace ty
