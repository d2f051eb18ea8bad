#include "agilogic/string_literals.h"

namespace agilogic {

void append_quoted(std::string& out, std::string_view bytes) {
    out += '"';
    // Runs of plain bytes go in at once; '"', '\\' and LF are escaped.
    std::size_t start = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const char byte = bytes[at];
        if (byte != '"' && byte != '\\' && byte != '\n') continue;
        out.append(bytes, start, at - start);
        out += '\\';
        out += byte == '\n' ? 'n' : byte;
        start = at + 1;
    }
    out.append(bytes, start);
    out += '"';
}

void append_unquoted(std::string& out, std::string_view text) {
    std::size_t start = 0;  // the run of bytes that go in as they are
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '\\') continue;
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
