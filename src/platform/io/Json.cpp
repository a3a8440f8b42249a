/*
 * Turns ordered_json trees into text and text back into trees. DumpJson walks the tree recursively
 * through Write, which lays out objects and arrays itself, sends floating-point numbers to
 * NumberText and leaves strings, integers, booleans and null to nlohmann's own dump.
 * FloatToJsonText makes a candidate text and keeps it only after parsing it back. ParseJson runs a
 * plain bracket count over the raw bytes before nlohmann sees them, then turns the parser's
 * exceptions into an empty result. No state outlives a call.
 */
#include "platform/io/Json.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace ty {
namespace {

using nlohmann::ordered_json;

// Comparing bits keeps -0.0 apart from 0.0, which == would treat as equal.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// True when the text means `value` both to a float parser and to a reader that
// parses a double and narrows it.
bool ReadsBackAs(const char* begin, const char* end, float value) {
    double viaDouble = 0;
    float direct = 0;
    auto a = std::from_chars(begin, end, viaDouble);
    auto b = std::from_chars(begin, end, direct);
    return a.ec == std::errc() && a.ptr == end && b.ec == std::errc() && b.ptr == end &&
           SameBits(static_cast<float>(viaDouble), value) && SameBits(direct, value);
}

// Without the suffix a parser would read the number back as an integer: "5" becomes "5.0", while
// "1e+20" already reads as floating point and stays. Callers filter out infinity and NaN first.
void AppendPointZeroIfIntegral(std::string& text) {
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
}

std::string DoubleToJsonText(double value) {
    if (!std::isfinite(value)) return "null";
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, result.ptr);
    AppendPointZeroIfIntegral(text);
    return text;
}

// 0.1f widened to double survives the trip through float and prints as "0.1"; the double 0.1 does
// not equal its nearest float and keeps its double text. The range test comes first because
// converting a double beyond FLT_MAX to float may be undefined.
std::string NumberText(double value) {
    if (std::isfinite(value) && std::fabs(value) <= FLT_MAX) {
        const float f = static_cast<float>(value);
        if (static_cast<double>(f) == value) return FloatToJsonText(f);
    }
    return DoubleToJsonText(value);
}

// The replace handler matters: nlohmann's default one throws on invalid UTF-8.
std::string Scalar(const ordered_json& value) {
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// With indent 2 at depth 3 this gives a line break and six spaces; indent 0 still breaks lines but
// adds no spaces.
void Newline(std::string& out, int indent, int depth) {
    if (indent < 0) return;
    out += '\n';
    out.append(static_cast<size_t>(indent) * static_cast<size_t>(depth), ' ');
}

void Write(const ordered_json& value, int indent, int depth, std::string& out) {
    switch (value.type()) {
        case ordered_json::value_t::object: {
            if (value.empty()) {
                out += "{}";
                return;
            }
            out += '{';
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (!first) out += ',';
                first = false;
                Newline(out, indent, depth + 1);
                // Keys are wrapped as JSON strings so that they get the same quoting, escaping and
                // UTF-8 replacement as string values.
                out += Scalar(ordered_json(it.key()));
                out += indent < 0 ? ":" : ": ";
                Write(it.value(), indent, depth + 1, out);
            }
            // The closing bracket lines up with the line that opened the container, one level out
            // from its members.
            Newline(out, indent, depth);
            out += '}';
            return;
        }
        case ordered_json::value_t::array: {
            if (value.empty()) {
                out += "[]";
                return;
            }
            out += '[';
            bool first = true;
            for (const auto& element : value) {
                if (!first) out += ',';
                first = false;
                Newline(out, indent, depth + 1);
                Write(element, indent, depth + 1, out);
            }
            Newline(out, indent, depth);
            out += ']';
            return;
        }
        // Only floating-point values come here. Integers take the default branch, so they never
        // gain a ".0" and keep their type when read back.
        case ordered_json::value_t::number_float:
            out += NumberText(value.get<double>());
            return;
        default:
            out += Scalar(value);
            return;
    }
}

// Our documents nest a handful of levels; a hostile file nesting thousands
// would overflow the stack of any recursive walk over it, including DumpJson.
constexpr int kMaxDepth = 256;

// Byte offset where nesting passes kMaxDepth, if it does.
std::optional<size_t> TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets inside strings are not counted.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // 256 open brackets pass; the 257th returns its own offset. Mismatched or surplus
            // closers are not judged here, as the parser rejects them.
            if (++depth > kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string FloatToJsonText(float value) {
    if (!std::isfinite(value)) return "null";
    char buf[64];
    char* end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    if (!ReadsBackAs(buf, end, value)) {
        // Rarely the shortest float text sits so near a rounding boundary that
        // going through a double first lands on the neighbouring float (e.g.
        // 7.038531e-26f); more digits move it clear.
        bool found = false;
        // Scientific format counts digits after the point, hence precision - 1: the passes try 7,
        // 8 and 9 significant digits and stop at the first text that reads back.
        for (int precision = 7; precision <= 9 && !found; ++precision) {
            end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                precision - 1)
                      .ptr;
            found = ReadsBackAs(buf, end, value);
        }
        // The shortest text of the widened value parses to exactly that double, so narrowing it
        // gives the float again.
        if (!found) end = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value)).ptr;
    }
    std::string text(buf, end);
    AppendPointZeroIfIntegral(text);
    return text;
}

std::string DumpJson(const ordered_json& value, int indent) {
    std::string out;
    Write(value, indent, 0, out);
    return out;
}

std::optional<ordered_json> ParseJson(std::string_view text, std::string* error) {
    // This must run before the parse, so that no deeply nested tree is ever built.
    if (auto at = TooDeepAt(text)) {
        if (error) {
            *error = "nesting deeper than " + std::to_string(kMaxDepth) + " levels at byte " +
                     std::to_string(*at);
        }
        return std::nullopt;
    }
    try {
        return ordered_json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

}  // namespace ty
