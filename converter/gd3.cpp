/*
 * Builds the bytes of a GD3 tag from GD3.inf in the current folder and a title that is already
 * UTF-16. build_gd3_tag drives the path: find_gd3_file picks the name, read_all loads the bytes,
 * gd3_units and gd3_fields_from_units turn them into slots, the title goes into slot 0, and
 * lay_out_gd3_tag serializes the result. title_units and limit_title_units stand beside that path
 * and bring a title to the slot limit, which build_gd3_tag itself does not check. The functions
 * share no state between calls.
 */
#include "converter/gd3.h"

#include <cstdio>

#include "converter/messages.h"
#include "platform/files.h"

namespace converter {

namespace {

constexpr char kGd3FileName[] = "GD3.inf";

// Reads everything a stream delivers; a read error ends the reading with what came before it.
std::vector<std::uint8_t> read_all(std::FILE* stream) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[4096];
    for (;;) {
        const std::size_t got = std::fread(block, 1, sizeof block, stream);
        bytes.insert(bytes.end(), block, block + got);
        // fread comes up short only at the end or on an error. A file of exactly 4096 bytes
        // therefore takes a second read, which adds nothing.
        if (got < sizeof block) {
            break;
        }
    }
    return bytes;
}

// Folds only A to Z, whatever the locale, so bytes of non-ASCII names must match exactly.
char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equals_ignoring_ascii_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) {
            return false;
        }
    }
    return true;
}

bool is_continuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `at` (Unicode's table of well-formed byte
// sequences: no overlong forms, no surrogates, nothing above U+10FFFF), or 0 when there is none;
// its code point goes to `code_point`.
std::size_t utf8_sequence(const std::string& text, std::size_t at, char32_t& code_point) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::size_t left = text.size() - at;
    const std::uint8_t b0 = byte(at);
    if (b0 < 0x80) {
        code_point = b0;
        return 1;
    }
    std::size_t length = 0;
    // The first continuation byte carries the range limits. After E0 or F0 a low value would be an
    // overlong form, after ED a high one a surrogate, and after F4 a high one a code point above
    // U+10FFFF.
    std::uint8_t second_low = 0x80;
    std::uint8_t second_high = 0xBF;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) {
            second_low = 0xA0;
        } else if (b0 == 0xED) {
            second_high = 0x9F;
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) {
            second_low = 0x90;
        } else if (b0 == 0xF4) {
            second_high = 0x8F;
        }
    } else {
        return 0;
    }
    // Must come before the reads below, which rely on `length` bytes being there.
    if (left < length) {
        return 0;
    }
    const std::uint8_t b1 = byte(at + 1);
    if (b1 < second_low || b1 > second_high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!is_continuation(byte(at + i))) {
            return 0;
        }
    }
    // The mask strips the length marker from the lead byte. For C3 A9, 0x03 shifted left by 6 and
    // joined with 0x29 gives U+00E9.
    char32_t value = b0 & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < length; ++i) {
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    code_point = value;
    return length;
}

// Low byte first, whatever the host's byte order.
void append_unit(std::vector<std::uint8_t>& out, char16_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

void append_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

}  // namespace

std::u16string gd3_units(std::span<const std::uint8_t> bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    std::size_t at = 0;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        at = 2;
    }
    for (; at + 1 < bytes.size(); at += 2) {
        const char16_t unit = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
        // The CR is already stored, so the LF overwrites it. CR CR LF thus leaves one CR and one
        // LF.
        if (unit == u'\n' && !units.empty() && units.back() == u'\r') {
            units.back() = u'\n';
        } else {
            units.push_back(unit);
        }
    }
    return units;
}

Gd3Fields gd3_fields_from_units(const std::u16string& units) {
    Gd3Fields fields;
    std::size_t at = 0;
    for (std::size_t slot = 2; slot < kGd3SlotCount; ++slot) {
        std::u16string line;
        // A longer line spills into the next slot: 150 units and an LF put 99 in slot 2 and the
        // other 51 in slot 3. When the units run out, the remaining slots stay empty.
        while (at < units.size() && line.size() < kGd3LineUnits) {
            const char16_t unit = units[at++];
            line.push_back(unit);
            if (unit == u'\n') {
                break;
            }
        }
        // The slot is a wide string: a zero unit ends its text.
        for (char16_t unit : line) {
            // Only the copying stops here; `at` has already passed the whole line, so the next
            // slot starts after it.
            if (unit == 0) {
                break;
            }
            if (unit != u'\r' && unit != u'\n') {
                fields[slot].push_back(unit);
            }
        }
    }
    return fields;
}

std::u16string title_units(const std::string& title) {
    std::u16string units;
    std::size_t at = 0;
    while (at < title.size()) {
        char32_t code_point = 0;
        std::size_t length = utf8_sequence(title, at, code_point);
        // Only this one byte is taken; the bytes after it are tried again as the start of a
        // sequence.
        if (length == 0) {
            // Not part of a valid UTF-8 sequence: ISO 8859-1.
            code_point = static_cast<std::uint8_t>(title[at]);
            length = 1;
        }
        // U+1F600 has offset 0xF600, which splits into D83D and DE00. With 99 units stored the
        // pair no longer fits and the title ends there.
        if (code_point >= 0x10000) {
            if (units.size() + 2 > kGd3SlotUnits) {
                break;
            }
            const char32_t offset = code_point - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        } else {
            if (units.size() + 1 > kGd3SlotUnits) {
                break;
            }
            units.push_back(static_cast<char16_t>(code_point));
        }
        at += length;
    }
    return units;
}

std::u16string limit_title_units(const std::u16string& units) {
    if (units.size() <= kGd3SlotUnits) {
        return units;
    }
    std::size_t length = kGd3SlotUnits;
    const auto is_high = [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    const auto is_low = [](char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    // Reading units[length] is in range, since the title has more than kGd3SlotUnits units here.
    if (is_high(units[length - 1]) && is_low(units[length])) {
        --length;
    }
    return units.substr(0, length);
}

std::vector<std::uint8_t> lay_out_gd3_tag(const Gd3Fields& fields) {
    // The header takes 12 bytes: mark, version and data length, four each. Eleven empty fields add
    // 22 bytes of terminators, 34 in all.
    std::size_t length = 12;
    for (const std::u16string& field : fields) {
        length += 2 * field.size() + 2;
    }
    std::vector<std::uint8_t> tag;
    tag.reserve(length);
    for (char c : {'G', 'd', '3', ' '}) {
        tag.push_back(static_cast<std::uint8_t>(c));
    }
    append_u32(tag, 0x100);
    append_u32(tag, 0);  // data length, set below
    for (const std::u16string& field : fields) {
        for (char16_t unit : field) {
            append_unit(tag, unit);
        }
        append_unit(tag, 0);
    }
    // The data length leaves out the 12 header bytes and is stored low byte first at offset 8.
    const std::uint32_t data_length = static_cast<std::uint32_t>(tag.size() - 12);
    for (int i = 0; i < 4; ++i) {
        tag[8 + i] = static_cast<std::uint8_t>(data_length >> (8 * i));
    }
    return tag;
}

std::optional<std::string> find_gd3_file() {
    // Opening is the test for the exact name; the folder is listed only when that fails.
    if (std::FILE* exact = platform::open_for_reading(kGd3FileName)) {
        std::fclose(exact);
        return std::string(kGd3FileName);
    }
    // The entries come sorted bytewise: the first match is the one that sorts first.
    for (const std::string& name : platform::folder_entries(".")) {
        if (equals_ignoring_ascii_case(name, kGd3FileName)) {
            return name;
        }
    }
    return std::nullopt;
}

Gd3Tag build_gd3_tag(const std::optional<std::u16string>& title) {
    Gd3Tag tag;
    Gd3Fields fields;
    bool gd3_opened = false;
    if (std::optional<std::string> name = find_gd3_file()) {
        // A name found in the folder listing may still fail to open; that counts as no GD3.inf.
        if (std::FILE* stream = platform::open_for_reading(*name)) {
            gd3_opened = true;
            const std::vector<std::uint8_t> bytes = read_all(stream);
            std::fclose(stream);
            fields = gd3_fields_from_units(gd3_units(bytes));
        }
    }
    // Slot 0 is still empty here, so the title overwrites nothing. Without a title the texts read
    // are dropped and no message appears.
    if (gd3_opened && title) {
        tag.tag_present = true;
        fields[0] = *title;
        tag.bytes = lay_out_gd3_tag(fields);
    } else if (title) {
        std::fputs(kGd3NotFound, stderr);
    }
    return tag;
}

}  // namespace converter
