/*
 * Converts between UTF-8 and UTF-16 so that UTF-16 text survives the way there and back, even with
 * surrogates that have no partner. utf16_from_utf8 tries the strict next_utf8 first, then
 * lone_surrogate, and last puts U+FFFD for one byte. utf8_from_utf16 joins surrogate pairs and
 * hands every resulting value to append_utf8.
 */
#include "platform/unicode.h"

#include <cstdint>

namespace platform {

namespace {

bool is_high_surrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_low_surrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The surrogate that `text[at]` starts in UTF-8's three-byte form (ED A0..BF 80..BF), or
// nothing.
std::optional<char16_t> lone_surrogate(std::string_view text, std::size_t at) {
    // `at` is below text.size() here, so the subtraction cannot wrap.
    if (text.size() - at < 3) return std::nullopt;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    // After ED, a second byte of 80..9F belongs to an ordinary character below U+D800; only A0..BF
    // gives a surrogate.
    if (byte(0) != 0xED || (byte(1) & 0xE0) != 0xA0 || (byte(2) & 0xC0) != 0x80) {
        return std::nullopt;
    }
    // ED A0 BD gives 0xD000 | 0x800 | 0x3D, which is D83D.
    return static_cast<char16_t>(0xD000 | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F));
}

}  // namespace

// The value is not checked: a surrogate takes the three-byte branch, which utf8_from_utf16 relies
// on. U+20AC becomes E2 82 AC.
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

std::optional<char32_t> next_utf8(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    std::size_t length = 0;
    char32_t c = 0;
    // The least value that needs this length. C0 80 would decode to 0, below 0x80, and is refused
    // as overlong.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, smallest = 0x10000;
    } else {
        // A continuation byte (80..BF) or F8..FF cannot start a character.
        return std::nullopt;
    }
    if (text.size() - at < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = byte(at + i);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < smallest || c > 0x10FFFF || is_high_surrogate(c) || is_low_surrogate(c)) {
        return std::nullopt;
    }
    at += length;
    return c;
}

std::u16string utf16_from_utf8(std::string_view text) {
    std::u16string units;
    // Enough for any input, as no unit comes from less than one byte.
    units.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (const std::optional<char32_t> c = next_utf8(text, at)) {
            if (*c < 0x10000) {
                units.push_back(static_cast<char16_t>(*c));
            } else {
                // For U+1F600 the remainder is 0xF600: its upper bits 0x3D give D83D, its lower
                // ten bits 0x200 give DE00.
                units.push_back(static_cast<char16_t>(0xD800 + ((*c - 0x10000) >> 10)));
                units.push_back(static_cast<char16_t>(0xDC00 + ((*c - 0x10000) & 0x3FF)));
            }
        } else if (const std::optional<char16_t> surrogate = lone_surrogate(text, at)) {
            units.push_back(*surrogate);
            at += 3;
        } else {
            units.push_back(u'\uFFFD');
            // Only one byte is passed over, so a good character right after a broken one is kept:
            // E2 82 41 gives U+FFFD twice, then A.
            ++at;
        }
    }
    return units;
}

std::string utf8_from_utf16(std::u16string_view units) {
    std::string text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        if (is_high_surrogate(unit) && i + 1 < units.size() && is_low_surrogate(units[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
            append_utf8(text, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            // The low surrogate is used up with its partner.
            ++i;
        } else {
            // A lone surrogate goes into the three-byte form like any other unit.
            append_utf8(text, unit);
        }
    }
    return text;
}

}  // namespace platform
