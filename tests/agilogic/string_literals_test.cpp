#include "agilogic/string_literals.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Quoting and reading back give the bytes again, every byte value and the escapes among them.
TEST(StringLiterals, QuotedBytesReadBackAsThemselves) {
    std::string every_byte;
    for (int byte = 0; byte < 256; ++byte) every_byte += static_cast<char>(byte);
    for (const std::string& bytes : {std::string(), std::string("\\"), std::string("a\\nb"),
                                     std::string("\"\"\n\\\\"), every_byte}) {
        std::string quoted;
        agilogic::append_quoted(quoted, bytes);
        ASSERT_GE(quoted.size(), 2u);
        EXPECT_EQ(quoted.front(), '"');
        EXPECT_EQ(quoted.back(), '"');
        std::string read;
        agilogic::append_unquoted(read, std::string_view(quoted).substr(1, quoted.size() - 2));
        EXPECT_EQ(read, bytes);
    }
    std::string quoted;
    agilogic::append_quoted(quoted, "say \"hi\"\\\n");
    EXPECT_EQ(quoted, "\"say \\\"hi\\\"\\\\\\n\"");
    // A backslash before another character is no escape: it stays.
    std::string kept;
    agilogic::append_unquoted(kept, "a\\tb\\");
    EXPECT_EQ(kept, "a\\tb\\");
}

}  // namespace
