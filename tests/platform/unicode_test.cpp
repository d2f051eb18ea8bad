// UTF-8 and UTF-16, the two forms of a name: the one the tools keep and the one of Windows'
// interfaces.
#include "platform/unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Unicode, NamesInEveryScriptGoBothWays) {
    struct Case {
        std::string text;
        std::u16string units;
    };
    const Case cases[] = {
        {"", u""},
        {"PIC.1", u"PIC.1"},
        {"J\xC3\xBCrgen", u"J\u00FCrgen"},
        {"\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0 \xC3\x9C", u"\u0418\u0433\u0440\u0430 \u00DC"},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", u"\u65E5\u672C\u8A9E"},
        // Past U+FFFF: a surrogate pair, four bytes.
        {"\xF0\x9F\x8E\xAE.gal", u"\xD83C\xDFAE.gal"},
        // A surrogate without its partner, as a Windows file name may hold: three bytes.
        {"a\xED\xA0\x80z", u"a\xD800z"},
        {"\xED\xBF\xBF", u"\xDFFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::utf16_from_utf8(c.text), c.units) << c.text;
        EXPECT_EQ(platform::utf8_from_utf16(c.units), c.text) << c.text;
    }
}

TEST(Unicode, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    struct Case {
        std::string text;
        std::u16string units;
    };
    const Case cases[] = {
        {"\xFF", u"\uFFFD"},
        {"a\x80z", u"a\uFFFDz"},
        {"\xC3", u"\uFFFD"},                                // cut short at the end
        {"\xE6\x97", u"\uFFFD\uFFFD"},                      // cut short: each byte alone
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // an overlong '/'
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xED\xA0", u"\uFFFD\uFFFD"},                      // a surrogate's form cut short
    };
    for (const Case& c : cases) EXPECT_EQ(platform::utf16_from_utf8(c.text), c.units) << c.text;
}

}  // namespace
