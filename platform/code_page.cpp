/*
 * Converts between the bytes of a single-byte code page and UTF-8 through the two tables of a
 * CodePage, which load_code_page fills. Bytes index `characters` directly; text is decoded one
 * character at a time and looked up by binary search in `bytes_by_character`, which must therefore
 * stay sorted.
 */
#include "platform/code_page.h"

#include <algorithm>
#include <cstdio>

#include "platform/code_page_system.h"
#include "platform/unicode.h"

namespace platform {

std::optional<CodePage> load_code_page(unsigned number) {
    CodePage page;
    page.number = number;
    if (!system_code_page_characters(number, page.characters)) return std::nullopt;
    for (unsigned b = 0; b < 256; ++b) {
        page.bytes_by_character[b] = {page.characters[b], static_cast<std::uint8_t>(b)};
    }
    // Pairs go in by rising byte and the sort is stable, so among equal characters the lowest byte
    // stays first, where lower_bound finds it.
    std::stable_sort(page.bytes_by_character.begin(), page.bytes_by_character.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return page;
}

std::string code_page_to_utf8(const CodePage& page, std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (std::uint8_t b : bytes) append_utf8(out, page.characters[b]);
    return out;
}

CodePageBytes utf8_to_code_page(const CodePage& page, std::string_view text) {
    CodePageBytes result;
    result.bytes.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        const std::optional<char32_t> c = next_utf8(text, at);
        if (!c) {
            result.problem = CodePageBytes::Problem::invalid_utf8;
            result.at = start;
            return result;
        }
        const auto& table = page.bytes_by_character;
        const auto found = std::lower_bound(table.begin(), table.end(), *c,
                                            [](const std::pair<char32_t, std::uint8_t>& entry,
                                               char32_t key) { return entry.first < key; });
        // lower_bound may stop at the next larger character, so the match must be confirmed. The
        // bytes converted so far stay in the result.
        if (found == table.end() || found->first != *c) {
            result.problem = CodePageBytes::Problem::no_byte;
            result.character = *c;
            result.at = start;
            return result;
        }
        result.bytes.push_back(found->second);
    }
    return result;
}

// Pads to at least four hex digits and lets longer numbers run on: 0xE4 gives U+00E4, 0x1F600
// gives U+1F600.
std::string character_name(char32_t character) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
    return name;
}

}  // namespace platform
