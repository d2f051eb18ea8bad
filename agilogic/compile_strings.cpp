/*
 * Formats diagnostics into the CompileState and gives string texts their message numbers. Errors
 * and warnings share one path, which appends a diagnostic and then its include chain as notes. A
 * note joins the newest diagnostic, so add_note and suggest_spelling must come right after the
 * error or warning they explain. For texts, append_piece joins neighbouring literals, and
 * message_for_text returns the number an equal text already holds or takes the next free one.
 */
#include "agilogic/compile_state.h"
#include "agilogic/spelling.h"
#include "agilogic/string_literals.h"

// String literals and the message numbers they are given.

namespace agilogic {

namespace {

// "FILE:LINE:COLUMN: " of `token`, then `kind`, ": " and the message.
std::string diagnostic_line(const CompileState& state, const Token& token, std::string_view kind,
                            std::initializer_list<std::string_view> message) {
    const std::string line = std::to_string(token.line);
    const std::string column = std::to_string(token.column);
    const std::string& path = state.lex.files[token.file].path;
    // The 6 counts the separators appended below: two single colons and two ": " pairs.
    std::size_t size = path.size() + line.size() + column.size() + kind.size() + 6;
    for (std::string_view part : message) size += part.size();
    std::string text;
    text.reserve(size);
    text += path;
    text += ':';
    text += line;
    text += ':';
    text += column;
    text += ": ";
    text += kind;
    text += ": ";
    for (std::string_view part : message) text += part;
    return text;
}

void add_diagnostic(CompileState& state, const Token& token, Severity severity,
                    std::initializer_list<std::string_view> message) {
    const std::size_t statement = state.parsing ? state.statement_order : token.order;
    std::string text =
        diagnostic_line(state, token, severity == Severity::error ? "error" : "warning", message);
    if (severity == Severity::warning && state.warnings_are_errors) {
        severity = Severity::error;
        // The kind is part of the line, so the text is built anew: "warning: x" becomes "error: x
        // [-Werror]".
        text = diagnostic_line(state, token, "error", message) + " [-Werror]";
    }
    // Pushed before the include chain is walked, because add_note writes into diagnostics.back().
    state.diagnostics.push_back(
        {token.order, statement, state.lexing, severity, std::move(text), {}});
    // Each #include that leads to the token's file, innermost first.
    for (std::size_t file = token.file; state.lex.files[file].included_on != 0;
         file = state.lex.files[file].included_by) {
        const SourceFile& source = state.lex.files[file];
        add_note(state, token,
                 {"in file included from ", state.lex.files[source.included_by].path, ":",
                  std::to_string(source.included_on)});
    }
}

}  // namespace

void add_error(CompileState& state, const Token& token,
               std::initializer_list<std::string_view> message) {
    add_diagnostic(state, token, Severity::error, message);
}

void add_warning(CompileState& state, const Token& token,
                 std::initializer_list<std::string_view> message) {
    add_diagnostic(state, token, Severity::warning, message);
}

void add_note(CompileState& state, const Token& token,
              std::initializer_list<std::string_view> message) {
    state.diagnostics.back().notes.push_back(diagnostic_line(state, token, "note", message));
}

void suggest_spelling(CompileState& state, const Token& written,
                      std::span<const std::string_view> candidates) {
    if (const std::optional<std::string_view> near = closest_spelling(written.text, candidates)) {
        add_note(state, written, {"did you mean '", *near, "'?"});
    }
}

void append_literal(const Token& token, std::string& out) {
    append_unquoted(out, token.text);
}

void append_piece(const CompileState& state, bool first, const Token& piece, std::string& text) {
    // Under such a dialect "a" and "b" join as "a b", while "a " and "b" get no second space. An
    // empty first piece still gets one, so "" and "b" give " b".
    if (!first && rules_of(state.dialect).space_between_pieces &&
        (text.empty() || text.back() != ' ')) {
        text += ' ';
    }
    append_literal(piece, text);
}

std::optional<std::uint8_t> message_for_text(CompileState& state, const std::string& text) {
    if (auto found = state.messages.numbers.find(text); found != state.messages.numbers.end()) {
        return found->second;
    }
    // next_free stays on the number just handed out, and the next call steps over it here. It can
    // reach 256, so the range is tested before the lookup and again before narrowing to a byte.
    while (state.messages.next_free <= 255 && message_text(state, state.messages.next_free)) {
        ++state.messages.next_free;
    }
    if (state.messages.next_free > 255) return std::nullopt;
    const auto number = static_cast<std::uint8_t>(state.messages.next_free);
    take_message(state, number, text);
    // The key is read back from the stored message, so take_message must have run.
    state.messages.numbers.emplace(*message_text(state, number), number);
    // A higher number may already be taken: with 1, 2 and 4 in use, the new text gets 3 and
    // highest stays 4.
    state.messages.highest = std::max<std::size_t>(state.messages.highest, number);
    return number;
}

}  // namespace agilogic
