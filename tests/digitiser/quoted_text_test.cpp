// Text from the environment as messages show it: one line, bounded, still readable.

#include "quoted_text.h"

#include <gtest/gtest.h>
#include <string>

namespace digitiser {
namespace {

TEST(QuotedText, EscapesWhatIsNotPrintableAscii) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"/dev/parport0", "'/dev/parport0'"},
        {"", "''"},
        {"a b~", "'a b~'"},
        {"it's", "'it\\'s'"},
        {"C:\\dev", "'C:\\\\dev'"},
        {"a\nb\tc\rd", "'a\\nb\\tc\\rd'"},
        {std::string("\0\x01\x1b[0m\x7f", 7), "'\\x00\\x01\\x1b[0m\\x7f'"},
        {"caf\xc3\xa9", "'caf\\xc3\\xa9'"},
        {"\x9b", "'\\x9b'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quotedText(c.text), c.shown);
    }
}

TEST(QuotedText, CutsALongTextAndGivesItsLength) {
    const std::string limit(kQuotedTextLimit, 'x');
    EXPECT_EQ(quotedText(limit), "'" + limit + "'");
    EXPECT_EQ(quotedText(limit + "y"), "'" + limit + "'... (101 bytes)");
    // A cut text is escaped like any other, each byte of it at most four characters long.
    const std::string newlines(100000, '\n');
    std::string shown;
    for (std::size_t i = 0; i < kQuotedTextLimit; ++i) {
        shown += "\\n";
    }
    EXPECT_EQ(quotedText(newlines), "'" + shown + "'... (100000 bytes)");
}

} // namespace
} // namespace digitiser
