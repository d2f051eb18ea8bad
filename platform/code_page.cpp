#include "platform/code_page.h"

#include <algorithm>
#include <cstdio>

#include "platform/code_page_system.h"

namespace platform {

namespace {

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Decodes the UTF-8 character at `text[at]`, advancing `at`; nothing for a byte sequence that
// is not UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    std::size_t length = 0;
    char32_t c = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - at < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = byte(at + i);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    at += length;
    return c;
}

}  // namespace

std::optional<CodePage> load_code_page(unsigned number) {
    CodePage page;
    page.number = number;
    if (!system_code_page_characters(number, page.characters)) return std::nullopt;
    for (unsigned b = 0; b < 256; ++b) {
        page.bytes_by_character[b] = {page.characters[b], static_cast<std::uint8_t>(b)};
    }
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

std::string character_name(char32_t character) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
    return name;
}

}  // namespace platform
