/*
 * Checks Base64 encoding and decoding against fixed pairs, generated bytes and malformed text. The
 * first two tests run data out to text and back, so the encoder and decoder check each other as
 * well as the table. The last one looks only at the decoder and at the reason it puts in the error
 * string.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/io/Base64.h"

namespace ty {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, StandardTestVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(Base64Encode(Bytes(plain)), encoded);
        std::string error;
        EXPECT_EQ(Base64Decode(encoded, &error), Bytes(plain)) << error;
    }
}

TEST(Base64, EveryByteValueAndLengthRoundTrips) {
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    // All 256 byte values go in, so a sign or table mistake for high bytes would show as a foreign
    // character or a failed round trip.
    const std::string allText = Base64Encode(all);
    EXPECT_EQ(allText.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(Base64Decode(allText), all);

    std::mt19937 rng(7);
    for (size_t n = 0; n < 70; ++n) {
        std::vector<uint8_t> data(n);
        for (auto& b : data) b = static_cast<uint8_t>(rng());
        const std::string text = Base64Encode(data);
        // Each started group of three bytes takes four characters: n = 4 gives (4 + 2) / 3 * 4 =
        // 8, as in "Zm9vYg==".
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
        EXPECT_EQ(Base64Decode(text), data) << n;
    }
}

TEST(Base64, MalformedTextIsRefusedWithReason) {
    // Texts are std::string so that the case with a zero byte keeps its full length of 4.
    const std::pair<std::string, const char*> cases[] = {
        {"Zg=", "length 3"},
        {"Zm9vY", "length 5"},
        {"Zm9v\n", "length 5"},
        {"Zm9vZg==\n", "length 9"},
        {"Zm9v Zg=", "byte 0x20 at offset 4"},
        {"Zm9-", "'-' at offset 3"},  // URL-safe alphabet
        {"Zm9_", "'_' at offset 3"},
        {std::string("Zm\x80v"), "byte 0x80 at offset 2"},
        {std::string("Zm\0v", 4), "byte 0x00 at offset 2"},
        {"Zm=v", "padding '=' at offset 2"},
        {"====", "padding '=' at offset 0"},
        {"Z===", "padding '=' at offset 1"},
        {"Zg==Zg==", "padding '=' at offset 2"},
        {"Zh==", "non-zero bits under the padding at offset 1"},
        {"Zm9=", "non-zero bits under the padding at offset 2"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(Base64Decode(text, &error));
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
    // In "Zh==" the h stands for 33, binary 100001, and its low four bits belong to no byte. Only
    // g, 100000, leaves them zero.
    EXPECT_FALSE(Base64Decode("Zh=="));  // no error sink is fine
}

}  // namespace
}  // namespace ty
