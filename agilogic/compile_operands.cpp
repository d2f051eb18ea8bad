/*
 * Turns the argument list of a command into bytecode in two passes: read_arguments first parses
 * the operands into the parser's slots and sets operand_count, then emit_command checks those
 * slots against the command's entry and appends opcode and argument bytes to state.gen.code. Names
 * are resolved while reading, so the emitting half sees only numbers, texts and letter arguments.
 * Problems are reported where they are found and passed up as false, and bytes appended before a
 * failure stay in the buffer. Jumps are written separately, as two reserved bytes that are filled
 * in once their target is known.
 */
#include <string>

#include "agilogic/compile_parser.h"

// Operands and the arguments of commands: reading them, checking them against the command
// table, and emitting their bytes.

namespace agilogic {

namespace {

using agidata::ArgumentKind;

// A text is described rather than quoted, and the end token has no characters of its own to show.
std::string shown(const Token& token) {
    switch (token.kind) {
        case TokenKind::end:
            return "the end of the file";
        case TokenKind::string:
            return "a text";
        default:
            return concat({"'", token.text, "'"});
    }
}

// The joined text of string literals from parser.at on.
void read_text(Parser& parser, std::string& text) {
    // The operand's string is filled in place, and append_piece adds to what it holds, so old
    // content has to go first.
    text.clear();
    for (bool first = true; peek(parser).kind == TokenKind::string; first = false) {
        append_piece(parser.state, first, peek(parser), text);
        advance(parser);
    }
}

// The number may still be as high as 65536, where letter_argument caps it; the limit of one byte
// is checked later, in emit_value.
void set_letter(Operand& operand, const LetterArgument& letter) {
    operand.kind = Operand::Kind::letter;
    operand.letter = letter.letter;
    operand.number = letter.number;
}

// Fills `operand` from one token (a define's value or the token as written).
bool operand_from(Parser& parser, const Token& token, const Token& written, Operand& operand) {
    // Kind and value come from `token`, but errors have to point at what the source line says, so
    // the token as written is the one kept.
    operand.token = written;
    switch (token.kind) {
        case TokenKind::number:
            operand.kind = Operand::Kind::number;
            operand.number = token.number;
            return true;
        case TokenKind::string:
            operand.kind = Operand::Kind::text;
            operand.text.clear();
            append_literal(token, operand.text);
            return true;
        case TokenKind::name:
            if (std::optional<LetterArgument> letter = letter_argument(token.text)) {
                set_letter(operand, *letter);
                return true;
            }
            // A name that is no letter argument is where a chain of defines broke off or ran in a
            // loop. With `#define a b` and no `b`, resolve_name returns `b`, and the error names
            // `a`, the word at the place of use.
            break;
        default:
            break;
    }
    add_error(parser.state, written, {"unknown name ", shown(written)});
    note_definition(parser, operand);
    return false;
}

// Gives the text a message number and emits that number as the argument byte.
bool emit_message_text(Parser& parser, const Operand& operand) {
    CompileState& state = parser.state;
    const std::size_t texts_before = state.messages.texts.size();
    std::optional<std::uint8_t> number = message_for_text(state, operand.text);
    if (!number) {
        add_error(state, operand.token, "more than 255 messages");
        return false;
    }
    // A grown table means that this use brought in a new text, so its token is recorded with the
    // number. A text that already had a number leaves the size unchanged and adds no entry.
    if (state.messages.texts.size() != texts_before)
        state.messages.allocated.emplace_back(operand.token, *number);
    state.messages.used[*number] = true;
    state.gen.code.push_back(*number);
    return true;
}

// The game file a name was looked up in is missing: one error in a compile says which and
// where it was looked for; later uses are passed over.
void report_missing_game_file(CompileState& state, const Token& at, bool& reported,
                              const char* file, const char* use) {
    // Each game file has its own flag, so a missing OBJECT does not silence the report about
    // WORDS.TOK. The caller fails in either case.
    if (reported) return;
    reported = true;
    add_error(state, at,
              {use, " needs the game's ", file, ", which is not in ",
               state.game->folder.empty() ? std::string_view("the game folder")
                                          : std::string_view(state.game->folder)});
}

// The result holds views, not copies of the names, so it is for immediate use while the map stays
// unchanged.
std::vector<std::string_view> keys_of(const auto& map) {
    std::vector<std::string_view> keys;
    keys.reserve(map.size());
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

bool emit_item_name(Parser& parser, const Operand& operand) {
    CompileState& state = parser.state;
    // Checked before the lookup, as without the file each item name would be reported as a
    // misspelling.
    if (!state.game->has_objects) {
        report_missing_game_file(state, operand.token, state.reported_no_objects, "OBJECT",
                                 "an item given by its name");
        return false;
    }
    const NameMap<std::uint8_t>& items = state.index->items;
    auto found = items.find(operand.text);
    if (found == items.end()) {
        add_error(state, operand.token, {"no item \"", operand.text, "\" in OBJECT"});
        suggest_spelling(state, operand.token, keys_of(items));
        return false;
    }
    state.gen.code.push_back(found->second);
    return true;
}

bool emit_argument(Parser& parser, const agidata::LogicCommand& command, std::size_t index,
                   const Token& name) {
    const Operand& operand = parser.operands[index];
    const ArgumentKind kind = command.kinds[index];
    const char letter = agidata::argument_kind(kind).letter;
    if (kind == ArgumentKind::message && operand.kind == Operand::Kind::text) {
        return emit_message_text(parser, operand);
    }
    if (kind == ArgumentKind::item && operand.kind == Operand::Kind::text) {
        return emit_item_name(parser, operand);
    }
    // Letter 0 marks a kind that takes a plain number; other kinds need an operand with exactly
    // their letter. So `v12` fits a kind with letter `v`, while a bare `12` there is an error. A
    // text that was not handled above fits neither case.
    const bool fits = letter == 0
                          ? operand.kind == Operand::Kind::number
                          : operand.kind == Operand::Kind::letter && operand.letter == letter;
    if (!fits && letter == 0 && operand.kind == Operand::Kind::letter) {
        // As the studios take it: a number written with a letter is that number.
        add_warning(parser.state, operand.token,
                    {"argument ", std::to_string(index + 1), " of ", name.text, " is a number: '",
                     std::string_view(&operand.letter, 1), std::to_string(operand.number),
                     "' is read as ", std::to_string(operand.number), " without its letter '",
                     std::string_view(&operand.letter, 1), "'"});
        note_definition(parser, operand);
    } else if (!fits) {
        add_error(parser.state, operand.token,
                  {"argument ", std::to_string(index + 1), " of ", name.text, " must be ",
                   agidata::argument_kind(kind).description});
        note_definition(parser, operand);
        return false;
    }
    std::uint32_t value = operand.number;
    // `w1` becomes byte 0 and `w256` becomes 255. Zero has to be refused before the decrement,
    // because the unsigned value would wrap round to a huge number.
    if (kind == ArgumentKind::word && rules_of(parser.state.dialect).words_from_one) {
        // `.lgc` counts the player's words from 1, as `%w1` in a text does.
        if (value == 0) {
            add_error(parser.state, operand.token, "word numbers count from w1");
            return false;
        }
        --value;
    }
    // The bound keeps an oversized number from indexing `used` or raising `highest`; emit_value
    // then reports it. Within the bound, `highest` rises even if no text has that number yet.
    if (kind == ArgumentKind::message && value <= 255) {
        parser.state.messages.highest = std::max<std::size_t>(parser.state.messages.highest, value);
        parser.state.messages.used[value] = true;
    }
    return emit_value(parser, operand, value);
}

// Writes a count byte, then two bytes for each word group. A bad word adds no bytes and the loop
// goes on, so that one compile reports all the bad words; the code is then shorter than its count
// says, and the false result marks it as unusable.
bool emit_said(Parser& parser, const Token& name) {
    CompileState& state = parser.state;
    if (parser.operand_count > 255) {
        add_error(state, name, "said takes at most 255 words");
        return false;
    }
    state.gen.code.push_back(static_cast<std::uint8_t>(parser.operand_count));
    bool ok = true;
    for (const Operand& operand : arguments(parser)) {
        std::uint32_t group = 0;
        if (operand.kind == Operand::Kind::text) {
            if (!state.game->has_words) {
                report_missing_game_file(state, operand.token, state.reported_no_words, "WORDS.TOK",
                                         "a said word");
                ok = false;
                continue;
            }
            auto found = state.index->words.find(operand.text);
            if (found == state.index->words.end()) {
                add_error(state, operand.token, {"no word \"", operand.text, "\" in WORDS.TOK"});
                suggest_spelling(state, operand.token, keys_of(state.index->words));
                ok = false;
                continue;
            }
            // The lexer caps numbers at 65536, one more than the largest group, so a literal such
            // as 70000 still fails this range test instead of wrapping to a valid group.
            group = found->second;
        } else if (operand.kind == Operand::Kind::number && operand.number <= 65535) {
            group = operand.number;
        } else {
            add_error(state, operand.token,
                      operand.kind == Operand::Kind::number
                          ? concat({"the word group '", operand.token.text, "' is over 65535"})
                          : "said takes words in quotes or word group numbers");
            ok = false;
            continue;
        }
        // Low byte first: group 300 is 0x012C and is written as 2C 01.
        state.gen.code.push_back(static_cast<std::uint8_t>(group & 0xFF));
        state.gen.code.push_back(static_cast<std::uint8_t>(group >> 8));
    }
    return ok;
}

}  // namespace

std::span<const std::string_view> command_names() {
    // Built on the first call and kept until the program ends, so the returned span stays valid.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const auto& command : agidata::logic_actions()) all.push_back(command.name);
        for (const auto& command : agidata::logic_tests()) all.push_back(command.name);
        return all;
    }();
    return names;
}

// Kind `end` in defined_at means that no #define was involved. resolve_name changes it to `name`
// when it records the first define it meets, so the note points at that one and not at later links
// of the chain.
void note_definition(Parser& parser, const Operand& operand) {
    if (operand.defined_at.kind == TokenKind::end) return;
    add_note(parser.state, operand.defined_at, {"'", operand.token.text, "' is defined here"});
}

void operand_error(Parser& parser, const Operand& operand,
                   std::initializer_list<std::string_view> message) {
    add_error(parser.state, operand.token, message);
    note_definition(parser, operand);
}

bool emit_value(Parser& parser, const Operand& operand, std::uint32_t value) {
    if (value > 255) {
        operand_error(parser, operand, {"'", operand.token.text, "' is over 255"});
        return false;
    }
    parser.state.gen.code.push_back(static_cast<std::uint8_t>(value));
    return true;
}

void report_expected(Parser& parser, std::string_view text) {
    std::string message = concat({"expected '", text, "' before ", shown(peek(parser))});
    if (text == ")" || text == "(") message = "unbalanced parentheses: " + message;
    if (text == "}") message = "unbalanced braces: " + message;
    add_error(parser.state, peek(parser), message);
}

// operand = NUMBER | LETTER NUMBER | STRING { STRING } | NAME
bool read_operand(Parser& parser, Operand& operand) {
    const Token& token = peek(parser);
    if (token.kind == TokenKind::string) {
        operand.kind = Operand::Kind::text;
        operand.token = token;
        read_text(parser, operand.text);
        return true;
    }
    operand.defined_at = Token{};
    if (token.kind == TokenKind::number) {
        advance(parser);
        return operand_from(parser, token, token, operand);
    }
    if (token.kind == TokenKind::name) {
        advance(parser);
        // Tested before any lookup, so a #define called `v12` has no effect on an operand written
        // `v12`.
        if (std::optional<LetterArgument> letter = letter_argument(token.text)) {
            operand.token = token;
            set_letter(operand, *letter);
            return true;
        }
        Token defined_at;
        std::optional<Token> value = resolve_name(parser.state, token, &defined_at);
        // No value means that the name itself is defined nowhere, so similar names are offered. A
        // name whose definition leads nowhere does have a value and is rejected by operand_from,
        // with a note on the definition.
        if (!value) {
            add_error(parser.state, token, {"unknown name ", shown(token)});
            std::vector<std::string_view> names = keys_of(parser.state.defines);
            if (rules_of(parser.state.dialect).game_names) {
                for (const auto& entry : parser.state.index->names) names.push_back(entry.first);
            }
            suggest_spelling(parser.state, token, names);
            return false;
        }
        operand.defined_at = defined_at;
        return operand_from(parser, *value, token, operand);
    }
    add_error(parser.state, token, "expected a value before " + shown(token));
    return false;
}

// "(" [ operand { "," operand } ] ")"
bool read_arguments(Parser& parser) {
    // On failure operand_count may still be that of an earlier list, so nothing may be emitted
    // from the slots after a false result.
    std::size_t count = 0;
    if (!expect(parser, "(")) return false;
    // The empty list is handled apart because the loop below needs an operand each time round.
    // That is also why `(v1,)` fails, with an error before the `)`.
    if (is_punct(peek(parser), ")")) {
        advance(parser);
        parser.operand_count = 0;
        return true;
    }
    for (;;) {
        if (!read_operand(parser, argument_slot(parser, count))) return false;
        ++count;
        if (is_punct(peek(parser), ",")) {
            advance(parser);
            continue;
        }
        parser.operand_count = count;
        return expect(parser, ")");
    }
}

// Expects the operands of this call to be in the parser already. A wrong argument count emits
// nothing, whereas a bad argument is found after the opcode has been written.
bool emit_command(Parser& parser, const agidata::LogicCommand& command, const Token& name) {
    CompileState& state = parser.state;
    if (command.variable_length) {
        state.gen.code.push_back(command.opcode);
        return emit_said(parser, name);
    }
    // A message chosen by a variable's value leaves no mark in `used`, so the flag records that
    // such a command occurs.
    if (command.message_via_variable) state.messages.through_variables = true;
    if (parser.operand_count != command.argument_count) {
        add_error(state, name,
                  {name.text, " takes ", std::to_string(command.argument_count),
                   command.argument_count == 1 ? " argument, not " : " arguments, not ",
                   std::to_string(parser.operand_count)});
        return false;
    }
    state.gen.code.push_back(command.opcode);
    bool ok = true;
    for (std::size_t i = 0; i < parser.operand_count; ++i) {
        // The call stands left of `&&` so that it still runs after a failure and the remaining
        // arguments are checked too.
        ok = emit_argument(parser, command, i, name) && ok;
    }
    return ok;
}

// Returns an index rather than a pointer, since the code buffer can move as it grows. The index is
// later given to patch_jump as `patch`.
std::size_t emit_placeholder(CompileState& state) {
    state.gen.code.push_back(0);
    state.gen.code.push_back(0);
    return state.gen.code.size() - 2;
}

void patch_jump(CompileState& state, std::size_t patch, std::size_t target, const Token& at) {
    // Distances count from the byte after the two-byte field. With patch 10 and target 50 the
    // result is 38, written 26 00; with patch 100 and target 20 it is -82, written AE FF. The
    // casts come first because an unsigned subtraction would wrap on backward jumps.
    const long displacement = static_cast<long>(target) - static_cast<long>(patch + 2);
    if (displacement < -32768 || displacement > 32767) {
        add_error(state, at,
                  "the jump of " + std::to_string(displacement) + " bytes does not fit in 16 bits");
        // The placeholder keeps its two zero bytes here; the reported error is the only sign of
        // the failure, as nothing is returned.
        return;
    }
    const auto value = static_cast<std::uint16_t>(displacement);
    state.gen.code[patch] = static_cast<std::uint8_t>(value & 0xFF);
    state.gen.code[patch + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace agilogic
