/*
 * Converts bytes to Base64 text and back, working on 24-bit groups of three bytes or four
 * characters. The decoder checks the length and every data character before it decodes anything,
 * so the later table lookups can't meet an invalid entry. Only the last, padded group needs
 * separate handling in both directions.
 */
#include "platform/io/Base64.h"

#include <array>
#include <cstdio>

namespace ty {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Real values stop at 63, so this can't be mistaken for one.
constexpr uint8_t kInvalid = 0xFF;

// Inverts kAlphabet at compile time. '=' stays invalid, which the decoder needs in order to catch
// misplaced padding.
constexpr std::array<uint8_t, 256> MakeDecodeTable() {
    std::array<uint8_t, 256> table{};
    for (auto& v : table) v = kInvalid;
    for (uint8_t i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = i;
    return table;
}
constexpr std::array<uint8_t, 256> kDecode = MakeDecodeTable();

// Spaces, control characters and bytes from 0x7F up are shown in hex so that the message stays
// readable: a newline becomes "byte 0x0A".
std::string Describe(char c) {
    auto u = static_cast<unsigned char>(c);
    char buf[32];
    if (u >= 0x21 && u < 0x7F) {
        std::snprintf(buf, sizeof buf, "'%c'", c);
    } else {
        std::snprintf(buf, sizeof buf, "byte 0x%02X", u);
    }
    return buf;
}

std::optional<std::vector<uint8_t>> Fail(std::string* error, std::string text) {
    if (error) *error = "invalid Base64: " + std::move(text);
    return std::nullopt;
}

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The bytes 4D 61 6E form 0x4D616E, which splits into 19, 22, 5 and 46, or "TWFu".
        uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One leftover byte fills two characters and two fill three, with the spare low bits left
        // zero: 4D alone gives 19 and 16, or "TQ==".
        uint32_t v = uint32_t{bytes[i]} << 16;
        if (rest == 2) v |= uint32_t{bytes[i + 1]} << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text, std::string* error) {
    if (text.size() % 4 != 0) {
        return Fail(error, "length " + std::to_string(text.size()) + " is not a multiple of 4");
    }
    size_t padding = 0;
    // A non-empty text has at least 4 characters here, so size() - 2 is in range.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    const size_t dataChars = text.size() - padding;
    for (size_t i = 0; i < dataChars; ++i) {
        if (kDecode[static_cast<uint8_t>(text[i])] != kInvalid) continue;
        // At most two trailing '=' were set aside, so one found here is misplaced: "A===" fails at
        // offset 1.
        if (text[i] == '=') return Fail(error, "padding '=' at offset " + std::to_string(i));
        return Fail(error, Describe(text[i]) + " at offset " + std::to_string(i));
    }

    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3 - padding);
    size_t i = 0;
    for (; i + 4 <= dataChars; i += 4) {
        uint32_t v = (uint32_t{kDecode[static_cast<uint8_t>(text[i])]} << 18) |
                     (uint32_t{kDecode[static_cast<uint8_t>(text[i + 1])]} << 12) |
                     (uint32_t{kDecode[static_cast<uint8_t>(text[i + 2])]} << 6) |
                     kDecode[static_cast<uint8_t>(text[i + 3])];
        out.push_back(static_cast<uint8_t>(v >> 16));
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v));
    }
    if (padding > 0) {
        // The last group holds 2 (one '=') or 1 (two '=') bytes; the bits
        // beyond them must be zero or another text would decode the same.
        uint32_t v = (uint32_t{kDecode[static_cast<uint8_t>(text[i])]} << 18) |
                     (uint32_t{kDecode[static_cast<uint8_t>(text[i + 1])]} << 12);
        if (padding == 1) v |= uint32_t{kDecode[static_cast<uint8_t>(text[i + 2])]} << 6;
        // One '=' leaves 18 bits for two bytes, two leave 12 bits for one byte; the mask covers
        // what lies below those bytes. "TR==" gives 0x4D1000, and the 0x1000 under the mask gets
        // it refused, while "TQ==" gives 0x4D0000 and passes.
        const uint32_t unused = padding == 1 ? 0xFFu : 0xFFFFu;
        if ((v & unused) != 0) {
            // Points at the last data character, which carries the spare bits.
            return Fail(error, "non-zero bits under the padding at offset " +
                                   std::to_string(i + 3 - padding));
        }
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (padding == 1) out.push_back(static_cast<uint8_t>(v >> 8));
    }
    return out;
}

}  // namespace ty
