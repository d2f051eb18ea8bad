/*
 * Parses PO text line by line into a catalogue. read_po cuts the text at line feeds, read_line
 * sorts each line into comment, obsolete or keyword line, and the functions below it fill the
 * pending entry in the shared Reader. Nothing in the syntax marks the end of an entry, so
 * finish_entry moves it to the catalogue when a comment, msgctxt or msgid follows a msgstr, and
 * once more at the end of the text. The first error stops the reading: fail stores the message,
 * false travels up, and read_po reports it with the reader's current line.
 */
#include <cstdint>

#include "po/catalogue.h"

namespace po {

namespace {

// Where the reader stands: what the last keyword was, so that string literals on their own line
// continue it.
enum class Field { none, context, id, id_plural, translation };

// State shared by all the parsing functions for one read_po call. `current` points at a string
// inside `pending`, so it must be cleared or set again whenever `pending` is moved away or its
// list of translations grows.
struct Reader {
    std::string_view text;
    std::size_t at = 0;
    // read_po raises this before it handles a line, so the first line is 1.
    std::size_t line = 0;
    Catalogue catalogue;
    Entry pending;  // comments and keywords of the entry being read
    // Stays false while only comments have been collected; they wait here for the keywords that
    // follow.
    bool pending_has_keywords = false;
    Field field = Field::none;
    std::string* current = nullptr;  // the string that continuation literals append to
    std::string error;
};

// The result is false in every case, so a caller can store the message and leave with one return
// statement.
bool fail(Reader& r, std::string message) {
    r.error = std::move(message);
    return false;
}

// The line feed is absent because read_po already splits on it. The carriage return is present so
// that trim removes it from files with CRLF line ends.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads one string literal at the start of `rest` into `out`; `rest` is left past it.
bool read_literal(Reader& r, std::string_view& rest, std::string& out) {
    if (rest.empty() || rest.front() != '"') return fail(r, "a string in quotes expected");
    // Starts past the opening quote; from here `i` is the next unread byte, and each read is
    // preceded by a check against the end.
    std::size_t i = 1;
    while (true) {
        if (i >= rest.size()) return fail(r, "string without its closing quote");
        const char c = rest[i++];
        if (c == '"') break;
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (i >= rest.size()) return fail(r, "string without its closing quote");
        const char e = rest[i++];
        switch (e) {
            case 'n':
                out.push_back('\n');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 'a':
                out.push_back('\a');
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'v':
                out.push_back('\v');
                break;
            case '\\':
            case '"':
            case '\'':
            case '?':
                out.push_back(e);
                break;
            case 'x': {
                int value = 0;
                std::size_t digits = 0;
                while (i < rest.size() && hex_value(rest[i]) >= 0) {
                    // Takes as many hexadecimal digits as follow, as C does, and keeps the low
                    // byte: \x1234 gives 0x34. Masking at every step also keeps `value` from
                    // overflowing on a long run.
                    value = (value * 16 + hex_value(rest[i++])) & 0xFF;
                    ++digits;
                }
                if (digits == 0) return fail(r, "\\x without hexadecimal digits");
                out.push_back(static_cast<char>(value));
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    int value = e - '0';
                    // At most two more digits, three in all: \101 gives 65, the letter A, and a
                    // fourth digit would be ordinary text.
                    for (int k = 0; k < 2 && i < rest.size() && rest[i] >= '0' && rest[i] <= '7';
                         ++k) {
                        value = value * 8 + (rest[i++] - '0');
                    }
                    out.push_back(static_cast<char>(value & 0xFF));
                } else {
                    return fail(r, std::string("unknown escape \\") + e);
                }
        }
    }
    rest.remove_prefix(i);
    // With the blanks gone, callers need only test `rest` for being empty to detect stray text
    // after the literal.
    rest = trim(rest);
    return true;
}

// Closes the pending entry, if it has keywords, into the catalogue.
bool finish_entry(Reader& r) {
    // Comments without keywords are no entry. They stay pending, and if the text ends there they
    // are not added to the catalogue.
    if (!r.pending_has_keywords) return true;
    if (r.pending.translations.empty()) {
        // Points the error at the incomplete entry and not at the later line that revealed it.
        r.line = r.pending.line;
        return fail(r, "entry without msgstr");
    }
    r.catalogue.entries.push_back(std::move(r.pending));
    r.pending = Entry{};
    r.pending_has_keywords = false;
    r.field = Field::none;
    // The string it pointed to has left with the old entry. Until the next keyword, a literal on
    // its own line is refused.
    r.current = nullptr;
    return true;
}

// Empty pieces are skipped: " fuzzy,, c-format" gives "fuzzy" and "c-format".
void split_flags(std::string_view rest, std::vector<std::string>& flags) {
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view flag = trim(rest.substr(0, comma));
        if (!flag.empty()) flags.emplace_back(flag);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
}

// A comment line (after its '#'), other than an obsolete entry's.
void read_comment(Reader& r, std::string_view after_hash) {
    Entry& e = r.pending;
    // A lone "#" counts as a translator comment and is kept as an empty string.
    const char kind = after_hash.empty() ? ' ' : after_hash.front();
    const std::string_view body = after_hash.empty() ? after_hash : after_hash.substr(1);
    // Only one space after the marker is dropped, so deeper indentation within a comment survives.
    const std::string_view content = (!body.empty() && body.front() == ' ') ? body.substr(1) : body;
    switch (kind) {
        case '.':
            e.extracted_comments.emplace_back(content);
            break;
        case ':':
            e.references.emplace_back(content);
            break;
        case ',':
            split_flags(body, e.flags);
            break;
        case '|':
            e.previous.emplace_back(content);
            break;
        default:
            // Without a space or a known marker after the "#", the first character is part of the
            // comment: "#note" gives "note".
            e.translator_comments.emplace_back(!after_hash.empty() && after_hash.front() == ' '
                                                   ? after_hash.substr(1)
                                                   : after_hash);
    }
}

// A keyword line or a continuation literal.
bool read_keyword_line(Reader& r, std::string_view content, bool obsolete) {
    // Both callers pass trimmed, non-empty content, which front() relies on.
    if (content.front() == '"') {
        if (!r.current) return fail(r, "a string without a keyword before it");
        if (obsolete != r.pending.obsolete) return fail(r, "an entry partly obsolete");
        std::string_view rest = content;
        if (!read_literal(r, rest, *r.current)) return false;
        if (!rest.empty()) return fail(r, "text after the string");
        return true;
    }
    // A quote ends the keyword as well as a blank does, so msgid"text" is accepted.
    std::size_t end = 0;
    while (end < content.size() && !is_space(content[end]) && content[end] != '"') ++end;
    const std::string_view keyword = content.substr(0, end);
    std::string_view rest = trim(content.substr(end));

    Field field;
    if (keyword == "msgctxt") {
        field = Field::context;
    } else if (keyword == "msgid") {
        field = Field::id;
    } else if (keyword == "msgid_plural") {
        field = Field::id_plural;
    } else if (keyword == "msgstr" || keyword.substr(0, 7) == "msgstr[") {
        field = Field::translation;
        if (keyword != "msgstr") {
            const std::string_view index = keyword.substr(7);
            // For "msgstr[2]" the index is "2]". At least one character must stand before the
            // bracket, so "msgstr[]" is refused.
            if (index.size() < 2 || index.back() != ']') return fail(r, "malformed msgstr[n]");
            std::size_t n = 0;
            for (char c : index.substr(0, index.size() - 1)) {
                // Testing n before it is multiplied keeps it at 10009 or less, however many digits
                // follow.
                if (c < '0' || c > '9' || n > 1000) return fail(r, "malformed msgstr[n]");
                n = n * 10 + static_cast<std::size_t>(c - '0');
            }
            // The number must equal the count of translations read so far, so they run 0, 1, 2
            // without gaps or repeats.
            if (n != r.pending.translations.size()) return fail(r, "msgstr[n] out of order");
        }
    } else {
        return fail(r, "unknown keyword \"" + std::string(keyword) + "\"");
    }

    // msgctxt or msgid after a finished entry begins the next one.
    if ((field == Field::context || field == Field::id) && r.field == Field::translation) {
        if (!finish_entry(r)) return false;
    }
    // The first keyword decides whether an entry is obsolete and the rest must agree. This comes
    // after finish_entry, so that a new entry may differ from the one before.
    if (r.pending_has_keywords && obsolete != r.pending.obsolete) {
        return fail(r, "an entry partly obsolete");
    }
    Entry& e = r.pending;
    // The entry's line is its msgid's; until that comes, its first keyword's.
    if (!r.pending_has_keywords) e.line = r.line;
    // r.field still names the previous keyword here, and the cases use it to enforce the order:
    // optional msgctxt, msgid, optional msgid_plural, then translations.
    switch (field) {
        case Field::context:
            if (r.field != Field::none) return fail(r, "msgctxt after msgid");
            // Makes the context present even when its string is empty, which differs from having
            // no msgctxt.
            e.context.emplace();
            r.current = &*e.context;
            break;
        case Field::id:
            if (r.field != Field::none && r.field != Field::context) {
                return fail(r, "msgid where msgstr was expected");
            }
            e.line = r.line;
            r.current = &e.id;
            break;
        case Field::id_plural:
            if (r.field != Field::id) return fail(r, "msgid_plural without msgid");
            e.id_plural.emplace();
            r.current = &*e.id_plural;
            break;
        case Field::translation:
            if (r.field == Field::none || r.field == Field::context) {
                return fail(r, "msgstr without msgid");
            }
            if (keyword == "msgstr" && !e.translations.empty()) return fail(r, "a second msgstr");
            if (keyword == "msgstr" && e.id_plural)
                return fail(r, "msgstr where msgstr[0] expected");
            if (keyword != "msgstr" && !e.id_plural)
                return fail(r, "msgstr[n] without msgid_plural");
            e.translations.emplace_back();
            // Taken after the list has grown, since growing it may move the strings.
            r.current = &e.translations.back();
            break;
        case Field::none:
            break;
    }
    r.pending_has_keywords = true;
    e.obsolete = obsolete;
    r.field = field;
    // The first literal must stand on the keyword's own line; a keyword alone fails here.
    if (!read_literal(r, rest, *r.current)) return false;
    if (!rest.empty()) return fail(r, "text after the string");
    return true;
}

bool read_line(Reader& r, std::string_view line) {
    line = trim(line);
    // A blank line changes nothing: it does not end an entry, and a literal after it still
    // continues the last string.
    if (line.empty()) return true;
    if (line.substr(0, 2) == "#~") {
        std::string_view content = line.substr(2);
        if (!content.empty() && content.front() == '|') {
            // A previous msgid of an obsolete entry; after a finished entry, of the next one.
            if (r.field == Field::translation && !finish_entry(r)) return false;
            // `content` still begins with '|', so read_comment files it under the previous
            // strings.
            read_comment(r, content);
            return true;
        }
        content = trim(content);
        if (content.empty()) return true;
        return read_keyword_line(r, content, true);
    }
    if (line.front() == '#') {
        // A comment after a finished entry belongs to the next one.
        if (r.field == Field::translation && !finish_entry(r)) return false;
        read_comment(r, line.substr(1));
        return true;
    }
    return read_keyword_line(r, line, false);
}

}  // namespace

ReadResult read_po(std::string_view text) {
    Reader r;
    r.text = text;
    // A byte order mark some editors put first.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") r.at = 3;
    // One entry for each msgid, about: room for them saves moving them as the list grows.
    std::size_t ids = 0;
    for (std::size_t at = text.find("msgid"); at != std::string_view::npos;
         at = text.find("msgid", at + 5)) {
        // Counts msgid_plural too, and the word inside strings or comments. A wrong count affects
        // only how much is reserved.
        ++ids;
    }
    r.catalogue.entries.reserve(ids);
    ReadResult result;
    while (r.at < text.size()) {
        ++r.line;
        std::size_t end = text.find('\n', r.at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(r.at, end - r.at);
        // If the last line has no line feed this lands one past the end of the text, which still
        // ends the loop.
        r.at = end + 1;
        if (!read_line(r, line)) {
            result.error_line = r.line;
            result.error = r.error;
            return result;
        }
    }
    // No later line closes the last entry, so it is done here. On failure the result's catalogue
    // stays empty.
    if (!finish_entry(r)) {
        result.error_line = r.line;
        result.error = r.error;
        return result;
    }
    result.catalogue = std::move(r.catalogue);
    result.ok = true;
    return result;
}

}  // namespace po
