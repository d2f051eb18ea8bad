#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "agidata/logic_commands.h"
#include "agilogic/block_depth.h"
#include "agilogic/compile_state.h"

// The recursive-descent parser: statements, conditions and the operands of both, each emitted
// straight into the code as it is read. The grammar of both dialects (after the lexer has taken
// out comments and #include, and collect_directives the #define and #message lines):
//
//   logic       = { statement } ;
//   block       = "{" { statement } "}" | statement ;
//   statement   = ";" | block-in-braces | if | goto | label | command | assignment ;
//   if          = "if" "(" condition ")" block [ "else" block ] ;
//   goto        = "goto" ( "(" NAME ")" | NAME ) ";" ;
//   label       = NAME ":" | ":" NAME ;                     (the second form from .lgc)
//   command     = ACTION "(" [ operand { "," operand } ] ")" ";" ;
//   assignment  = ( "++" | "--" ) operand ";"
//               | "*" operand "=" operand ";"
//               | operand ( "++" | "--" | OP "=" operand ) ";"       (OP one of + - * /)
//               | operand "=" ( "*" operand | operand [ OP operand ] ) ";" ;
//   condition   = term { "&&" term } | test "||" test { "||" test } ;
//   term        = "(" test { "||" test } ")" | test ;        (an or-group, even of one test)
//   test        = [ "!" ] ( TEST "(" [ operand { "," operand } ] ")" | "(" test ")" )
//               | operand COMPARISON operand | [ "!" ] operand ;  (a flag alone is isset)
//   operand     = NUMBER | LETTER NUMBER | STRING { STRING } | NAME ;
//
// Operators (`+=`, `*A = B`, `==`, ...) are the source forms of the command table: the form
// finds the command (source_forms.h). NAME in an operand is a #define (in .lgc also a game's
// name). Each parse function says which rule it reads.

namespace agilogic {

// One operand as written, read before its bytes are chosen (a comparison's form depends on
// both sides; a message text becomes a number only where a message is taken).
struct Operand {
    enum class Kind : std::uint8_t { number, letter, text };
    Kind kind = Kind::number;
    char letter = 0;           // for Kind::letter: v f m o i s w c
    std::uint32_t number = 0;  // the number, or the letter's number
    std::string text;          // for Kind::text: the joined string pieces, escapes read
    Token token;               // where it was written
    Token defined_at;          // the #define it came through (kind `end`: none)
};

struct Parser {
    CompileState& state;
    std::size_t at = 0;
    // A command's arguments: the first `operand_count` of `operands`. The rest are kept, not
    // destroyed, so that their text buffers serve the next command.
    std::vector<Operand> operands;
    std::size_t operand_count = 0;
    std::size_t depth = 0;      // blocks open
    bool stopped = false;       // blocks nested too deep: the rest is not read
    bool after_return = false;  // the statement before was return() in the same block
    bool warned_unreachable = false;
};

inline std::span<const Operand> arguments(const Parser& parser) {
    return std::span<const Operand>(parser.operands).first(parser.operand_count);
}

// The `index`th argument, made when there is none yet.
inline Operand& argument_slot(Parser& parser, std::size_t index) {
    if (parser.operands.size() <= index) parser.operands.resize(index + 1);
    return parser.operands[index];
}

inline const Token& peek(const Parser& parser, std::size_t ahead = 0) {
    const std::vector<Token>& tokens = parser.state.lex.tokens;
    return tokens[std::min(parser.at + ahead, tokens.size() - 1)];
}

inline bool is_punct(const Token& token, std::string_view text) {
    return token.kind == TokenKind::punct && token.number == punct_code(text);
}

inline bool is_word(const Token& token, std::string_view text) {
    if (token.kind != TokenKind::name || token.text.size() != text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (token.text[i] != text[i]) return false;
    }
    return true;
}

// The name of every action and test, for "did you mean".
std::span<const std::string_view> command_names();

inline void advance(Parser& parser) {
    if (parser.at + 1 < parser.state.lex.tokens.size()) ++parser.at;
}

// Reports that the punctuation `text` was expected where the parser stands.
void report_expected(Parser& parser, std::string_view text);

// Takes the punctuation `text` or reports what stands there instead; false then. Inline: it is
// called for nearly every bracket and semicolon, and `text` is then a constant.
inline bool expect(Parser& parser, std::string_view text) {
    if (is_punct(peek(parser), text)) {
        advance(parser);
        return true;
    }
    report_expected(parser, text);
    return false;
}

// Reads one operand: a number, `v12`-style argument, joined string literals or a defined name.
// False (reported) when there is none.
bool read_operand(Parser& parser, Operand& operand);

// Reads `( operand, ... )` into the parser's arguments. False (reported) on a syntax fault.
bool read_arguments(Parser& parser);

// Emits a command's opcode and the parser's arguments, checking their count and
// kinds; `said` emits its count and word groups. False (reported) on a fault.
bool emit_command(Parser& parser, const agidata::LogicCommand& command, const Token& name);

// Emits the tests of an if's condition, between the FF bytes (both emitted by the caller).
bool parse_condition(Parser& parser);

// Adds the note "'NAME' is defined here" to the diagnostic given last when `operand` came
// through a #define.
void note_definition(Parser& parser, const Operand& operand);

// Reports an error at `operand`, with the place of the #define it came through.
void operand_error(Parser& parser, const Operand& operand,
                   std::initializer_list<std::string_view> message);

// Emits `value` (the operand's number, or the byte it stands for) as one byte; reports a value
// over 255, quoting the operand as written. Every argument byte of the code is emitted here.
bool emit_value(Parser& parser, const Operand& operand, std::uint32_t value);

// Appends a little-endian 16-bit placeholder and gives its offset.
std::size_t emit_placeholder(CompileState& state);

// Writes at `patch` the displacement from the end of that field to `target`; reports at `at`
// when it does not fit in 16 signed bits.
void patch_jump(CompileState& state, std::size_t patch, std::size_t target, const Token& at);

}  // namespace agilogic
