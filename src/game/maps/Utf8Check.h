#pragma once
// Strict UTF-8 as map files must hold it: no overlong forms, no surrogates,
// nothing above U+10FFFF, no sequence cut short.
#include <cstddef>
#include <optional>
#include <string_view>

namespace ty {

// Byte offset of the first byte that does not start a well-formed sequence;
// nullopt when the whole text is valid.
std::optional<size_t> FirstInvalidUtf8(std::string_view text);

}  // namespace ty
