#include "agilogic/string_literals.h"

#include <algorithm>

namespace agilogic {

namespace {

// The place of `byte` in `bytes` at or after `from`, or bytes.size() when there is none.
std::size_t place_of(std::string_view bytes, char byte, std::size_t from) {
    const std::size_t at = bytes.find(byte, from);
    return at == std::string_view::npos ? bytes.size() : at;
}

}  // namespace

void append_quoted(std::string& out, std::string_view bytes) {
    out += '"';
    // '"', '\\' and LF are escaped; the runs of plain bytes between go in at once. The next
    // place of each of the three is kept, so that every byte is searched once for each.
    std::size_t quote = place_of(bytes, '"', 0);
    std::size_t backslash = place_of(bytes, '\\', 0);
    std::size_t line_feed = place_of(bytes, '\n', 0);
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = std::min({quote, backslash, line_feed});
        if (at == bytes.size()) break;
        out.append(bytes, start, at - start);
        out += '\\';
        if (at == quote) {
            out += '"';
            quote = place_of(bytes, '"', at + 1);
        } else if (at == backslash) {
            out += '\\';
            backslash = place_of(bytes, '\\', at + 1);
        } else {
            out += 'n';
            line_feed = place_of(bytes, '\n', at + 1);
        }
        start = at + 1;
    }
    out.append(bytes, start);
    out += '"';
}

void append_unquoted(std::string& out, std::string_view text) {
    std::size_t start = 0;  // the run of bytes that go in as they are
    // Straight from one backslash to the next: most texts hold none.
    for (std::size_t i = text.find('\\'); i != std::string_view::npos && i + 1 < text.size();
         i = text.find('\\', i + 1)) {
        out.append(text, start, i - start);
        const char next = text[i + 1];
        if (next == 'n') {
            out += '\n';
        } else if (next == '"' || next == '\\') {
            out += next;
        } else {
            // Not an escape of the language: the backslash stays, as the interpreter reads its
            // own `\` escapes in texts.
            out += '\\';
            out += next;
        }
        ++i;
        start = i + 1;
    }
    out.append(text, start);
}

}  // namespace agilogic
