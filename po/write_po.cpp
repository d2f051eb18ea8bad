/*
 * Writes a catalogue as PO text into one string. write_po takes the entries in order and hands
 * each keyword's text to write_string, which escapes it and then puts it on one line or splits it
 * with pieces. Splitting comes after escaping, so widths count the bytes that are written, not the
 * characters shown. The pieces joined together give the escaped text again, so a reader that
 * concatenates literals, as read_po does, gets the whole string back.
 */
#include "po/catalogue.h"

namespace po {

namespace {

// gettext's line width: a string is split so that no line passes it.
constexpr std::size_t kWidth = 79;

void write_comments(std::string& out, const char* prefix, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        out += prefix;
        // An empty comment is written as its marker alone, with no trailing space.
        if (!line.empty()) out += ' ';
        out += line;
        out += '\n';
    }
}

// Splits escaped text into the pieces of its lines: after each "\n", and at the last space
// that keeps a line within the width.
std::vector<std::string> pieces(const std::string& escaped, std::size_t room) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < escaped.size()) {
        std::size_t end = escaped.find("\\n", start);
        // The two characters of the escape stay at the end of their piece.
        end = end == std::string::npos ? escaped.size() : end + 2;
        if (end - start > room) {
            // The last space inside the room, not inside an escape.
            std::size_t cut = std::string::npos;
            // With room for 10 bytes, "hello big world" gives "hello big " and "world". The space
            // stays on the earlier line.
            for (std::size_t i = start; i < start + room; ++i) {
                if (escaped[i] == '\\') {
                    ++i;
                } else if (escaped[i] == ' ') {
                    cut = i + 1;
                }
            }
            // A stretch without any space in reach is left whole, even if its line then passes the
            // width.
            if (cut != std::string::npos && cut > start) end = cut;
        }
        result.push_back(escaped.substr(start, end - start));
        start = end;
    }
    return result;
}

void write_string(std::string& out, const std::string& prefix, const std::string& keyword,
                  const std::string& text) {
    const std::string escaped = escape(text);
    // For a plain msgid this is 8, so up to 71 escaped bytes fit on the keyword's line.
    const std::size_t head = prefix.size() + keyword.size() + 3;  // keyword, space, two quotes
    const std::size_t line_feed = escaped.find("\\n");
    const bool one_line = escaped.size() + head <= kWidth &&
                          (line_feed == std::string::npos || line_feed + 2 == escaped.size());
    out += prefix;
    out += keyword;
    if (one_line) {
        out += " \"" + escaped + "\"\n";
        return;
    }
    out += " \"\"\n";
    // Continuation lines lose only the prefix and two quotes: 77 bytes of room, or 74 after "#~ ".
    for (const std::string& piece : pieces(escaped, kWidth - prefix.size() - 2)) {
        out += prefix + "\"" + piece + "\"\n";
    }
}

}  // namespace

std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\a':
                out += "\\a";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\v':
                out += "\\v";
                break;
            default:
                // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be
                // negative and count as control bytes. As it is, they pass through unchanged.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    const unsigned v = static_cast<unsigned char>(c);
                    out += '\\';
                    // Three octal digits are written even for small values, so a digit that
                    // follows in the text cannot be read as part of the escape. Byte 0x1B becomes
                    // \033.
                    out += static_cast<char>('0' + (v >> 6));
                    out += static_cast<char>('0' + ((v >> 3) & 7));
                    out += static_cast<char>('0' + (v & 7));
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::string write_po(const Catalogue& catalogue) {
    std::string out;
    std::size_t estimate = 0;
    for (const Entry& e : catalogue.entries) {
        // A rough guess that allows for a translation about as long as its msgid; it only saves
        // reallocations.
        estimate += 64 + 2 * e.id.size() + (e.context ? e.context->size() : 0);
        for (const std::string& c : e.extracted_comments) estimate += c.size() + 4;
    }
    out.reserve(estimate);
    bool first = true;
    for (const Entry& e : catalogue.entries) {
        // Separates entries with a blank line, with none before the first or after the last.
        if (!first) out += '\n';
        first = false;
        write_comments(out, "#", e.translator_comments);
        write_comments(out, "#.", e.extracted_comments);
        write_comments(out, "#:", e.references);
        if (!e.flags.empty()) {
            out += "#,";
            for (std::size_t i = 0; i < e.flags.size(); ++i) {
                out += (i == 0 ? " " : ", ") + e.flags[i];
            }
            out += '\n';
        }
        write_comments(out, e.obsolete ? "#~|" : "#|", e.previous);
        const std::string prefix = e.obsolete ? "#~ " : "";
        if (e.context) write_string(out, prefix, "msgctxt", *e.context);
        write_string(out, prefix, "msgid", e.id);
        if (e.id_plural) {
            write_string(out, prefix, "msgid_plural", *e.id_plural);
            for (std::size_t i = 0; i < e.translations.size(); ++i) {
                write_string(out, prefix, "msgstr[" + std::to_string(i) + "]", e.translations[i]);
            }
        } else {
            // An entry without translations still gets an empty msgstr, because read_po refuses an
            // entry that has none.
            write_string(out, prefix, "msgstr", e.translations.empty() ? "" : e.translations[0]);
        }
    }
    return out;
}

}  // namespace po
