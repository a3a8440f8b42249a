#pragma once
// JSON text for our documents (maps, settings, reports) over
// nlohmann::ordered_json, which keeps keys in the order they were added.
//
// Floats: the game's numbers are 32-bit floats, but nlohmann keeps every number
// as a double and would print 0.1f as 0.10000000149011612. DumpJson therefore
// writes its own numbers: a double that is exactly some 32-bit float is written
// as FloatToJsonText of that float; any other double gets its own shortest
// text. Reading the text back (ParseJson, then narrowing to float) gives the
// same float bit for bit. A genuine double that happens to equal a float is
// written at float precision; nothing in the game stores such doubles.
//
// Only the forward declarations are included here; include
// <nlohmann/json.hpp> where the values are built or read.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace ty {

// Shortest text that parses back, through a double as JSON readers do, to the
// same float; integral values keep a ".0" so they still read as floats
// (16777216.0, -0.0). Infinity and NaN have no JSON text: "null".
std::string FloatToJsonText(float value);

// indent < 0: one line; otherwise pretty-printed with that many spaces.
// Strings that are not valid UTF-8 are written with U+FFFD in place of bad bytes.
std::string DumpJson(const nlohmann::ordered_json& value, int indent = -1);

// nullopt on any syntax error, a NUL byte anywhere (JSON text has none, and
// the parser would stop reading there), anything but white space after the
// document, or nesting deeper than 256 levels, with the reason and position
// in `error`. A key given twice keeps its first place and its last value.
// Linear in the size of the text, however many keys an object has.
std::optional<nlohmann::ordered_json> ParseJson(std::string_view text,
                                                std::string* error = nullptr);

// Adds a member at the end of `object` without looking for `key` first; the
// caller knows it is new. ordered_json's own insertion searches every key,
// which makes building a large object quadratic.
void AppendNewMember(nlohmann::ordered_json& object, std::string key, nlohmann::ordered_json value);

}  // namespace ty
