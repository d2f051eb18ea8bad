#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "agidata/logic_commands.h"
#include "agilogic/compile.h"
#include "agilogic/name_lookup.h"

// The compiler's shared parts: the tokens of a source and its #included files, and the state
// of one compile that the lexer, the directives, the parser and the message table fill.

namespace agilogic {

enum class TokenKind : std::uint8_t {
    end,        // past the last token
    name,       // letters, digits, '_' and '.': a command, a label, a define, `v12`
    number,     // decimal digits
    string,     // a string literal; `text` holds what lies between the quotes, escapes unread
    punct,      // an operator or bracket: `text` holds it
    directive,  // `#message`, `#define` (`#include` is done by the lexer)
};

struct Token {
    // Laid out in 32 bytes: a source's tokens are the compile's largest allocation.
    TokenKind kind = TokenKind::end;
    std::uint8_t file = 0;     // index into CompileState::files (kMostFiles at most)
    std::uint16_t column = 0;  // held at 65535 at most
    std::uint32_t line = 0;
    // A number's value, held at 65536 at most; an operator's punct_code.
    std::uint32_t number = 0;
    std::uint32_t order = 0;  // the token's place among all tokens lexed: source order
    std::string_view text;    // into the file's text (or a define's value), never copied
};

// An operator of one or two characters as one number, compared without comparing texts.
constexpr std::uint32_t punct_code(std::string_view text) {
    return text.empty() ? 0
                        : static_cast<unsigned char>(text[0]) |
                              (text.size() > 1 ? static_cast<unsigned char>(text[1]) << 8 : 0u);
}

// A compile reads at most this many files: its source and the files it #includes.
inline constexpr std::size_t kMostFiles = 255;

// The column of `offset` on a line that starts at `line_start`, held at 65535.
constexpr std::uint16_t column_at(std::size_t offset, std::size_t line_start) {
    const std::size_t column = offset - line_start + 1;
    return static_cast<std::uint16_t>(column > 65535 ? 65535 : column);
}

static_assert(sizeof(Token) <= 32);

struct SourceFile {
    std::string path;
    std::string_view text;                     // tokens point into it
    std::unique_ptr<const std::string> owned;  // the text of an #included file
    // The #include line that brought it in: the including file's index and the line there.
    std::size_t included_by = 0;
    std::uint32_t included_on = 0;  // 0: the source itself
};

enum class Severity : std::uint8_t { error, warning };

struct CompileDiagnostic {
    std::size_t order = 0;      // the place of the token it belongs to, for source order
    std::size_t statement = 0;  // where the statement being parsed began
    bool lexical = false;       // found by the lexer
    Severity severity = Severity::error;
    std::string text;                // "FILE:LINE:COLUMN: error: message"
    std::vector<std::string> notes;  // "FILE:LINE:COLUMN: note: message", in the order given
};

// A label's definition and whether a goto leads to it.
struct Label {
    std::size_t offset = 0;  // in the code
    Token name;
    bool used = false;
};

// A use of a label by goto, patched once every label is known.
struct Jump {
    Token label;
    std::size_t patch = 0;  // offset of the displacement in the code
};

// The lexer's part of a compile: the files read and their tokens.
struct LexedSource {
    std::vector<SourceFile> files;
    std::vector<std::size_t> include_stack;  // files being lexed, outermost first
    std::size_t includes = 0;                // #include lines followed so far
    // Every file's tokens, #included ones in place; after collect_directives without the
    // directives, and always ending in one `end` token.
    std::vector<Token> tokens;
    std::uint32_t lexed = 0;  // tokens lexed so far (directives too): the next token's order
    // No directive stands before this index of `tokens`: the tokens before it are code.
    std::size_t first_directive = static_cast<std::size_t>(-1);
};

// The message table: declared by #message lines, taken by texts in source order.
struct MessageTable {
    // The text of each message number taken (declared by #message or given to a text): for
    // number N (1-255), texts[index[N] - 1]; index 0: not taken.
    std::array<std::uint16_t, 256> index{};
    // A deque: a text keeps its place as more are taken, so `numbers` can view it.
    std::deque<std::string> texts;
    // For each text (a view into `texts`), the lowest number holding it.
    std::unordered_map<std::string_view, std::uint8_t> numbers;
    std::size_t next_free = 1;
    std::size_t highest = 0;  // the highest number declared, allocated or named by mN
    // Where each message number was declared by #message (kind `end`: not declared), and
    // whether a command names it; the texts given a number of their own, in source order.
    std::array<Token, 256> declared_at{};
    std::array<bool, 256> used{};
    std::vector<std::pair<Token, std::uint8_t>> allocated;
    bool through_variables = false;  // a command takes a variable holding a message
};

// The code generator's part: the code as it is emitted, and the labels and jumps in it.
struct GeneratedCode {
    std::vector<std::uint8_t> code;
    NameMap<Label> labels;  // label (any case)
    std::vector<Jump> jumps;
};

struct CompileState {
    Dialect dialect = Dialect::txt;
    const LogicGame* game = nullptr;
    const LogicGameIndex* index = nullptr;
    const ReadSourceFile* read_file = nullptr;

    LexedSource lex;
    // The file's own #defines (and those of its #includes): name -> value token; the names
    // are views into the files' texts.
    NameViewMap<Token> defines;
    MessageTable messages;
    GeneratedCode gen;

    std::vector<CompileDiagnostic> diagnostics;
    bool warnings_are_errors = false;  // -Werror
    bool lexing = false;               // errors now are the lexer's
    bool parsing = false;              // errors now are the parser's
    std::size_t statement_order = 0;   // order of the first token of the statement being parsed
    // A game file that a compile needs and does not have is reported once.
    bool reported_no_words = false;
    bool reported_no_objects = false;
};

// The parts one after the other (messages are made so, not with operator+).
inline std::string concat(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) text += part;
    return text;
}

// The text of message `number` (1-255), or nullptr when the number is not taken.
inline const std::string* message_text(const CompileState& state, std::size_t number) {
    const std::uint16_t index = state.messages.index[number];
    return index == 0 ? nullptr : &state.messages.texts[index - 1];
}

// Gives message `number` (1-255, not taken yet) the text.
inline void take_message(CompileState& state, std::size_t number, std::string text) {
    state.messages.texts.push_back(std::move(text));
    state.messages.index[number] = static_cast<std::uint16_t>(state.messages.texts.size());
}

// Records an error at `token` ("FILE:LINE:COLUMN: error: message"), with a note for each
// #include that leads to its file. An error the parser finds in a statement that holds a fault
// of the lexer (an unterminated string) is its consequence and is left out when the errors are
// given.
void add_error(CompileState& state, const Token& token,
               std::initializer_list<std::string_view> message);
inline void add_error(CompileState& state, const Token& token, std::string_view message) {
    add_error(state, token, {message});
}
// The same for a warning (an error under -Werror).
void add_warning(CompileState& state, const Token& token,
                 std::initializer_list<std::string_view> message);
// Adds a note at `token` to the diagnostic given last.
void add_note(CompileState& state, const Token& token,
              std::initializer_list<std::string_view> message);
// Adds "did you mean 'NAME'?" to the diagnostic given last when one of `candidates` is spelt
// nearly as `written`.
void suggest_spelling(CompileState& state, const Token& written,
                      std::span<const std::string_view> candidates);

// Turns `text` of file `file` into tokens appended to state.lex.tokens, following #include lines.
void lex_file(CompileState& state, std::size_t file);

// Lexes one token from a define's value text; nothing when it is not exactly one token.
std::optional<Token> lex_value(std::string_view text, const Token& at);

// Takes the #define and #message directives out of state.lex.tokens into state.defines and
// the message table, and ends the tokens with an `end` token.
void collect_directives(CompileState& state);

// `v12`, `f3`, `m5`, `o0`, `i2`, `s1`, `w1`, `c0` (letter in either case): the letter in lower
// case and the number, held at 65536 at most.
struct LetterArgument {
    char letter = 0;
    std::uint32_t number = 0;
};
std::optional<LetterArgument> letter_argument(std::string_view text);

// What a name stands for through the defines (in `.lgc` the game's names first), followed
// through names that are defines themselves; the token keeps the place of `name`. Nothing when
// `name` is no define.
// `defined_at`, when given, is set to the place of the file's #define that `name` stands for
// (kind `end` when the value comes from the game's names).
std::optional<Token> resolve_name(const CompileState& state, const Token& name,
                                  Token* defined_at = nullptr);

// Appends to `out` the bytes of the string literal `token` (escapes read).
void append_literal(const Token& token, std::string& out);

// Appends the string literal `piece` to the text of adjacent literals so far: after the first
// piece, with one space between where the dialect joins so and the text does not end in one.
void append_piece(const CompileState& state, bool first, const Token& piece, std::string& text);

// The message number for `text`: the lowest declared or allocated one with these bytes, else the
// lowest free one, allocated now. Nothing when all 255 are taken.
std::optional<std::uint8_t> message_for_text(CompileState& state, const std::string& text);

// Compiles the tokens into state.gen.code.
void parse_logic(CompileState& state);

}  // namespace agilogic
