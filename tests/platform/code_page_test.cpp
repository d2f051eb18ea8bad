/*
 * Checks the conversion between single-byte code pages and UTF-8 in both directions. Chosen bytes
 * are compared with known characters, then all 256 bytes of seven pages are sent to UTF-8 and
 * back. Further cases pin down where and why the way back stops, and which page numbers are
 * refused. The pages come through one helper that reports a failed load.
 */
#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A failed load is recorded but does not stop the test: the caller goes on with an empty CodePage,
// and the message tells which number failed.
platform::CodePage page(unsigned number) {
    std::optional<platform::CodePage> loaded = platform::load_code_page(number);
    EXPECT_TRUE(loaded) << "code page " << number;
    return loaded ? *loaded : platform::CodePage{};
}

TEST(CodePage, BytesReadAsTheirPageHasThem) {
    struct Case {
        unsigned page;
        std::uint8_t byte;
        const char* utf8;
    };
    // Several bytes recur across pages so that a mixed-up table shows: 0xF0 is ≡ in 437, a soft
    // hyphen in 850 and Ё in 866.
    const Case cases[] = {
        {437, 0x82, "é"},
        {437, 0xF0, "≡"},
        {437, 0xC9, "╔"},
        {437, 0x41, "A"},
        {437, 0x0A, "\n"},
        {850, 0x82, "é"},
        {850, 0xF0, "\u00AD"},
        {852, 0x82, "é"},
        {852, 0xA5, "ą"},
        {866, 0x82, "В"},
        {866, 0xF0, "Ё"},
        {1250, 0x8A, "Š"},
        {1251, 0xC0, "А"},
        {1252, 0x80, "€"},
        {1252, 0xE9, "é"},
        // Undefined in 1252: the character of the byte's own number.
        {1252, 0x81, "\u0081"},
    };
    for (const Case& c : cases) {
        const platform::CodePage p = page(c.page);
        const Bytes one = {c.byte};
        // The cast prints the byte as a number; a uint8_t would go to the stream as a character.
        EXPECT_EQ(platform::code_page_to_utf8(p, one), c.utf8)
            << "page " << c.page << " byte " << int(c.byte);
    }
}

TEST(CodePage, EveryByteOfEveryPageComesBackUnchanged) {
    Bytes all;
    // The counter is wider than a byte because a uint8_t would wrap from 255 to 0 and the loop
    // would not end.
    for (unsigned b = 0; b < 256; ++b) all.push_back(static_cast<std::uint8_t>(b));
    // The trip can only succeed if no two bytes of a page share a character, undefined bytes
    // included.
    for (unsigned number : {437u, 850u, 852u, 866u, 1250u, 1251u, 1252u}) {
        const platform::CodePage p = page(number);
        const std::string text = platform::code_page_to_utf8(p, all);
        const platform::CodePageBytes back = platform::utf8_to_code_page(p, text);
        EXPECT_EQ(back.problem, platform::CodePageBytes::Problem::none) << number;
        EXPECT_EQ(back.bytes, all) << number;
    }
}

TEST(CodePage, TheWayBackStopsAtTheFirstCharacterWithoutAByte) {
    using Problem = platform::CodePageBytes::Problem;
    struct Case {
        unsigned page;
        std::string text;
        Problem problem;
        char32_t character;
        std::size_t at;
        Bytes bytes;
    };
    // `at` counts bytes of the UTF-8 text, not characters: in "Grüße ✓ ok" the ü and ß take two
    // bytes each, so ✓ is at 1 + 1 + 2 + 2 + 1 + 1 = 8. For invalid UTF-8 the character is 0.
    const Case cases[] = {
        {437, "Opéra", Problem::none, 0, 0, {0x4F, 0x70, 0x82, 0x72, 0x61}},
        {866, "Ёж", Problem::none, 0, 0, {0xF0, 0xA6}},
        {1250, "Łódź", Problem::none, 0, 0, {0xA3, 0xF3, 0x64, 0x9F}},
        {437, "Grüße ✓ ok", Problem::no_byte, U'✓', 8, {}},
        {437, "5 €", Problem::no_byte, U'€', 2, {}},
        {1252, "Ж", Problem::no_byte, U'Ж', 0, {}},
        {866, "é", Problem::no_byte, U'é', 0, {}},
        {437, "ab\xC3", Problem::invalid_utf8, 0, 2, {}},
        {437, "a\xC0\x80", Problem::invalid_utf8, 0, 1, {}},         // overlong
        {437, "\xED\xA0\x80", Problem::invalid_utf8, 0, 0, {}},      // a surrogate
        {437, "x\x80y", Problem::invalid_utf8, 0, 1, {}},            // a lone continuation byte
        {437, "\xF4\x90\x80\x80", Problem::invalid_utf8, 0, 0, {}},  // past U+10FFFF
    };
    for (const Case& c : cases) {
        const platform::CodePageBytes result = platform::utf8_to_code_page(page(c.page), c.text);
        EXPECT_EQ(result.problem, c.problem) << c.text;
        // Position and character are compared only for a failure, and bytes only for a success.
        if (c.problem == Problem::none) {
            EXPECT_EQ(result.bytes, c.bytes) << c.text;
        } else {
            EXPECT_EQ(result.at, c.at) << c.text;
            EXPECT_EQ(result.character, c.character) << c.text;
        }
    }
    // The number has at least four hexadecimal digits and grows to five when needed.
    EXPECT_EQ(platform::character_name(U'✓'), "U+2713");
    EXPECT_EQ(platform::character_name(U'\U0001F600'), "U+1F600");
}

// A refusal is an empty optional, both for an unknown number and for a page whose characters may
// take two bytes.
TEST(CodePage, UnknownAndMultiBytePagesAreRefused) {
    EXPECT_FALSE(platform::load_code_page(4242));
    EXPECT_FALSE(platform::load_code_page(932));  // Japanese: lead bytes and trail bytes
}

}  // namespace
