#include "agilogic/string_literals.h"

#include <array>

namespace agilogic {

void append_quoted(std::string& out, std::string_view bytes) {
    // The bytes written as a backslash and a letter: '"', '\\' and LF.
    static constexpr std::array<bool, 256> kEscaped = [] {
        std::array<bool, 256> escaped{};
        escaped['"'] = escaped['\\'] = escaped['\n'] = true;
        return escaped;
    }();
    out += '"';
    // Runs of plain bytes go in at once.
    std::size_t start = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const char byte = bytes[at];
        if (!kEscaped[static_cast<unsigned char>(byte)]) continue;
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
