#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace po {

// One entry of a gettext PO catalogue, its strings unescaped (UTF-8 as the file has them).
struct Entry {
    std::vector<std::string> translator_comments;  // "# ..."
    std::vector<std::string> extracted_comments;   // "#. ..."
    std::vector<std::string> references;           // "#: ..."
    std::vector<std::string> flags;                // "#, a, b" gives "a" and "b"
    std::vector<std::string> previous;             // "#| ...", kept as written
    std::optional<std::string> context;            // msgctxt
    std::string id;                                // msgid
    std::optional<std::string> id_plural;          // msgid_plural
    std::vector<std::string> translations;         // msgstr, or msgstr[0], msgstr[1], ...
    bool obsolete = false;                         // written "#~ ..."
    std::size_t line = 0;                          // of its msgid
};

inline bool has_flag(const Entry& entry, std::string_view flag) {
    for (const std::string& f : entry.flags) {
        if (f == flag) return true;
    }
    return false;
}

struct Catalogue {
    std::vector<Entry> entries;  // in file order, the header entry (msgid "") included
};

struct ReadResult {
    bool ok = false;
    Catalogue catalogue;
    std::size_t error_line = 0;
    std::string error;
};

// Reads PO text in gettext's syntax: keywords msgctxt, msgid, msgid_plural, msgstr and
// msgstr[n], each with one or more string literals on following lines; C escapes; comments of
// every kind, in any order, before an entry; obsolete entries ("#~"). A syntax error gives its
// line number. Never reads outside `text`.
ReadResult read_po(std::string_view text);

// Writes entries as gettext writes them: comments, then keywords; strings that hold a line
// feed before their end or are too long for one line are split after each "\n" and at spaces,
// under an empty first line.
std::string write_po(const Catalogue& catalogue);

// `text` as a string literal's contents: \\, \", \n, \t and other control bytes escaped.
std::string escape(std::string_view text);

}  // namespace po
