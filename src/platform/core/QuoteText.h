#pragma once
// Outside text (file names, script words, flag values) quoted for a message
// line. Control characters, C1 controls and bytes that are not UTF-8 come out
// as \xNN (\n, \t, \r, \e and \a by name), so a message can never move the
// cursor, recolour or ring the terminal, nor split into two lines.
#include <string>
#include <string_view>

namespace ty {

// `text` between single quotes, escaped as above; valid UTF-8 letters stay.
std::string QuoteText(std::string_view text);

}  // namespace ty
