// Base64 both ways on arbitrary bytes. Decoding is strict, so any text it
// accepts is exactly what the encoder writes for those bytes; and whatever
// the encoder writes decodes back to the bytes it was given.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "platform/io/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto bytes = ty::Base64Decode(text, &error)) {
        if (ty::Base64Encode(*bytes) != text) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();  // every refusal says why
    }
    const std::string encoded = ty::Base64Encode(std::span(data, size));
    auto back = ty::Base64Decode(encoded);
    if (!back || back->size() != size || (size && std::memcmp(back->data(), data, size) != 0))
        __builtin_trap();
    return 0;
}
