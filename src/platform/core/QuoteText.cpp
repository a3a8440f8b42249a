#include "platform/core/QuoteText.h"

#include <cstdint>

namespace ty {
namespace {

void AppendHex(std::string& out, uint8_t b) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
}

// Length of the well-formed UTF-8 sequence at `p` (0 when it is not one).
size_t Utf8Length(const uint8_t* p, size_t left) {
    const uint8_t b = p[0];
    size_t n = 0;
    uint32_t cp = 0;
    if (b >= 0xc2 && b <= 0xdf) {
        n = 2, cp = b & 0x1f;
    } else if (b >= 0xe0 && b <= 0xef) {
        n = 3, cp = b & 0x0f;
    } else if (b >= 0xf0 && b <= 0xf4) {
        n = 4, cp = b & 0x07;
    } else {
        return 0;
    }
    if (left < n) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((p[k] & 0xc0) != 0x80) return 0;
        cp = cp << 6 | (p[k] & 0x3f);
    }
    // Overlong forms, surrogates, beyond U+10FFFF, and the C1 controls.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff)) ||
        (cp >= 0xd800 && cp <= 0xdfff) || (cp >= 0x80 && cp <= 0x9f))
        return 0;
    return n;
}

}  // namespace

std::string QuoteText(std::string_view text) {
    std::string out = "'";
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    for (size_t i = 0; i < text.size();) {
        const uint8_t b = p[i];
        if (b >= 0x20 && b < 0x7f) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        if (b >= 0x80) {
            if (size_t n = Utf8Length(p + i, text.size() - i)) {
                out.append(text.data() + i, n);
                i += n;
                continue;
            }
        }
        switch (b) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case 0x1b:
                out += "\\e";
                break;
            case '\a':
                out += "\\a";
                break;
            default:
                AppendHex(out, b);
        }
        ++i;
    }
    out += "'";
    return out;
}

}  // namespace ty
