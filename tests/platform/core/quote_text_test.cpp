#include <gtest/gtest.h>

#include <string>

#include "platform/core/QuoteText.h"

namespace ty {
namespace {

TEST(QuoteText, TerminalControlsComeOutEscaped) {
    struct Case {
        std::string text, quoted;
    };
    const Case cases[] = {
        {"plain words", "'plain words'"},
        {"", "''"},
        {"\x1b[31mred\x1b[0m", "'\\e[31mred\\e[0m'"},
        {"bell\a", "'bell\\a'"},
        {"two\nlines\r\ttab", "'two\\nlines\\r\\ttab'"},
        {std::string("nul\0x", 5), "'nul\\x00x'"},
        {"del\x7f", "'del\\x7f'"},
        // UTF-8 letters stay; the C1 control CSI (U+009B) and stray bytes do not.
        {"caf\xc3\xa9 \xe2\x82\xac", "'caf\xc3\xa9 \xe2\x82\xac'"},
        {"\xc2\x9b"
         "2J",
         "'\\xc2\\x9b2J'"},
        {"\xff\xc3", "'\\xff\\xc3'"},
        {"\xe0\x80\xaf", "'\\xe0\\x80\\xaf'"},  // overlong '/'
    };
    for (const Case& c : cases) EXPECT_EQ(QuoteText(c.text), c.quoted);
}

}  // namespace
}  // namespace ty
