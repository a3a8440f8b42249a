#include "game/maps/Utf8Check.h"

#include <cstdint>

namespace ty {

std::optional<size_t> FirstInvalidUtf8(std::string_view text) {
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const auto b = static_cast<uint8_t>(text[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // Length of the sequence and the allowed range of its second byte,
        // which is where overlongs, surrogates and values past U+10FFFF show.
        int length = 0;
        uint8_t low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            return i;
        }
        if (n - i < size_t(length)) return i;
        const auto second = static_cast<uint8_t>(text[i + 1]);
        if (second < low || second > high) return i;
        for (int k = 2; k < length; ++k) {
            const auto c = static_cast<uint8_t>(text[i + size_t(k)]);
            if (c < 0x80 || c > 0xBF) return i;
        }
        i += size_t(length);
    }
    return std::nullopt;
}

}  // namespace ty
