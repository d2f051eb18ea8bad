#include "agilogic/compile_state.h"

// String literals and the message numbers they are given.

namespace agilogic {

void add_error(CompileState& state, const Token& token,
               std::initializer_list<std::string_view> message) {
    const std::string line = std::to_string(token.line);
    const std::string column = std::to_string(token.column);
    const std::string& path = state.files[token.file].path;
    std::size_t size = path.size() + line.size() + column.size() + 4;
    for (std::string_view part : message) size += part.size();
    std::string text;
    text.reserve(size);
    text += path;
    text += ':';
    text += line;
    text += ':';
    text += column;
    text += ": ";
    for (std::string_view part : message) text += part;
    const std::size_t statement = state.parsing ? state.statement_order : token.order;
    state.errors.push_back({token.order, statement, state.lexing, std::move(text)});
}

void append_literal(const Token& token, std::string& out) {
    const std::string_view text = token.text;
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

std::optional<std::uint8_t> message_for_text(CompileState& state, const std::string& text) {
    if (auto found = state.message_numbers.find(text); found != state.message_numbers.end()) {
        return found->second;
    }
    while (state.next_free_message <= 255 && message_text(state, state.next_free_message)) {
        ++state.next_free_message;
    }
    if (state.next_free_message > 255) return std::nullopt;
    const auto number = static_cast<std::uint8_t>(state.next_free_message);
    take_message(state, number, text);
    state.message_numbers.emplace(text, number);
    state.highest_message = std::max<std::size_t>(state.highest_message, number);
    return number;
}

}  // namespace agilogic
