#include <algorithm>
#include <string>

#include "agilogic/compile_state.h"

// #define and #message lines, read before any code is compiled: a message may be declared
// after the code that prints it, and its number is then taken before any text is allocated.

namespace agilogic {

namespace {

bool is_directive(const Token& token, std::string_view name) {
    return token.text == name;
}

struct Declaration {
    std::size_t directive;  // token index of `#message`
    std::size_t value;      // token index of the first piece of its text
    std::size_t pieces;     // string tokens joined, 1 for a defined name, 0 for no text
};

bool same_line(const Token& a, const Token& b) {
    return a.file == b.file && a.line == b.line;
}

// `#define NAME VALUE`: the first definition of a name wins; in `.lgc` the names the game
// gives (reserved, globals.txt, .wag) come before the file's own.
std::size_t read_define(CompileState& state, std::size_t at) {
    const std::vector<Token>& tokens = state.lex.tokens;
    const Token directive = tokens[at];
    if (at + 2 >= tokens.size() || tokens[at + 1].kind != TokenKind::name ||
        !same_line(directive, tokens[at + 1]) || !same_line(directive, tokens[at + 2]) ||
        (tokens[at + 2].kind != TokenKind::name && tokens[at + 2].kind != TokenKind::number &&
         tokens[at + 2].kind != TokenKind::string)) {
        add_error(state, directive, "#define needs a name and a value on its line");
        std::size_t skip = 1;
        while (at + skip < tokens.size() && same_line(directive, tokens[at + skip])) ++skip;
        return skip;
    }
    const std::string_view name = tokens[at + 1].text;
    const bool given_by_game =
        rules_of(state.dialect).game_names && state.index->names.contains(name);
    if (!given_by_game) state.defines.try_emplace(name, tokens[at + 2]);
    return 3;
}

std::size_t read_message_line(CompileState& state, std::size_t at,
                              std::vector<Declaration>& declarations) {
    const std::vector<Token>& tokens = state.lex.tokens;
    const Token& directive = tokens[at];
    std::size_t end = at + 1;
    if (end < tokens.size() && tokens[end].kind == TokenKind::number) ++end;
    const std::size_t value = end;
    while (end < tokens.size() && tokens[end].kind == TokenKind::string) ++end;
    if (end == value && end < tokens.size() && tokens[end].kind == TokenKind::name &&
        same_line(directive, tokens[end])) {
        ++end;
    }
    if (value != at + 2 || !same_line(directive, tokens[at + 1])) {
        add_error(state, directive, "#message needs a number and a text");
        return std::max<std::size_t>(end - at, 1);
    }
    // `#message N` without a text: the section reaches N, which stays absent (pointer 0)
    // unless a text is given that number.
    declarations.push_back({at, value, end - value});
    return end - at;
}

// The text of a declaration: its joined string pieces, or the string a name stands for.
std::optional<std::string> declared_text(CompileState& state, const Declaration& declaration) {
    const Token& first = state.lex.tokens[declaration.value];
    if (first.kind == TokenKind::string) {
        std::string text;
        for (std::size_t i = 0; i < declaration.pieces; ++i) {
            const Token& piece = state.lex.tokens[declaration.value + i];
            append_piece(state, i == 0, piece, text);
        }
        return text;
    }
    std::optional<Token> value = resolve_name(state, first);
    if (value && value->kind == TokenKind::string) {
        std::string text;
        append_literal(*value, text);
        return text;
    }
    add_error(state, first, {"'", first.text, "' names no text"});
    return std::nullopt;
}

void declare(CompileState& state, const Declaration& declaration) {
    const Token& number = state.lex.tokens[declaration.directive + 1];
    std::optional<std::string> text;
    if (declaration.pieces > 0) text = declared_text(state, declaration);
    if (number.number < 1 || number.number > 255) {
        add_error(state, number, "message numbers run from 1 to 255");
        return;
    }
    state.messages.highest = std::max<std::size_t>(state.messages.highest, number.number);
    if (!text) return;
    if (const std::string* declared = message_text(state, number.number)) {
        if (*declared != *text) {
            add_error(state, state.lex.tokens[declaration.directive],
                      {"message ", std::to_string(number.number),
                       " is declared again with another text"});
            add_note(state, state.messages.declared_at[number.number],
                     {"message ", std::to_string(number.number), " was first declared here"});
        }
        return;
    }
    take_message(state, number.number, std::move(*text));
    state.messages.declared_at[number.number] = state.lex.tokens[declaration.directive];
}

}  // namespace

void collect_directives(CompileState& state) {
    state.lexing = false;
    std::vector<Declaration> declarations;
    const std::size_t first = std::min(state.lex.first_directive, state.lex.tokens.size());
    for (std::size_t at = first; at < state.lex.tokens.size(); ++at) {
        Token& token = state.lex.tokens[at];
        if (token.kind != TokenKind::directive) continue;
        std::size_t span = 1;
        if (is_directive(token, "#define")) {
            span = read_define(state, at);
        } else if (is_directive(token, "#message")) {
            span = read_message_line(state, at, declarations);
        } else {
            add_error(state, token, {"unknown directive '", token.text, "'"});
        }
        // The directive and what it took are taken out below.
        token.number = static_cast<std::uint32_t>(span);
        at += span - 1;
    }
    for (const Declaration& declaration : declarations) declare(state, declaration);

    // The parser sees no directive and always finds an `end` token.
    // Each run of tokens between directives is moved down as one block.
    std::vector<Token>& tokens = state.lex.tokens;
    std::size_t kept = first;
    for (std::size_t at = first; at < tokens.size();) {
        if (tokens[at].kind == TokenKind::directive) {
            at += tokens[at].number;
            continue;
        }
        std::size_t run_end = at + 1;
        while (run_end < tokens.size() && tokens[run_end].kind != TokenKind::directive) ++run_end;
        if (kept != at)
            std::copy(tokens.begin() + at, tokens.begin() + run_end, tokens.begin() + kept);
        kept += run_end - at;
        at = run_end;
    }
    tokens.resize(kept);
    Token end;
    if (kept > 0) end = state.lex.tokens.back();
    end.kind = TokenKind::end;
    end.text = {};
    end.order = state.lex.lexed;
    state.lex.tokens.push_back(end);

    // Declared texts are the lowest holders of their bytes; allocation skips their numbers.
    state.messages.numbers.reserve(2 * state.messages.texts.size());
    for (std::size_t number = 255; number >= 1; --number) {
        const std::string* text = message_text(state, number);
        if (!text) continue;
        state.messages.numbers[*text] = static_cast<std::uint8_t>(number);
        state.messages.highest = std::max(state.messages.highest, number);
    }
}

}  // namespace agilogic

namespace agilogic {

std::optional<LetterArgument> letter_argument(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
    const char letter = ascii_lower(text[0]);
    if (!agidata::argument_kind_of_letter(letter)) return std::nullopt;
    std::uint32_t number = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        number = std::min<std::uint32_t>(number * 10 + (text[i] - '0'), 65536);
    }
    return LetterArgument{letter, number};
}

std::optional<Token> resolve_name(const CompileState& state, const Token& name, Token* defined_at) {
    std::optional<Token> value;
    Token looked_up = name;
    // A define may name another define; a chain longer than this is taken as a loop.
    for (int depth = 0; depth < 16 && looked_up.kind == TokenKind::name; ++depth) {
        std::optional<Token> next;
        if (rules_of(state.dialect).game_names) {
            if (auto found = state.index->names.find(looked_up.text);
                found != state.index->names.end()) {
                next = lex_value(found->second, name);
            }
        }
        if (!next) {
            if (auto found = state.defines.find(looked_up.text); found != state.defines.end()) {
                next = found->second;
                if (defined_at && defined_at->kind == TokenKind::end) {
                    *defined_at = found->second;
                    defined_at->kind = TokenKind::name;
                }
            }
        }
        if (!next) break;
        next->file = name.file;
        next->line = name.line;
        next->column = name.column;
        next->order = name.order;
        value = next;
        looked_up = *next;
        if (looked_up.kind == TokenKind::name && letter_argument(looked_up.text)) {
            break;  // `v12`: an argument, not a name
        }
    }
    return value;
}

}  // namespace agilogic
