#include <string>

#include "agilogic/compile_parser.h"
#include "agilogic/source_forms.h"

// Statements, each compiled literally where it stands: commands, if/else, labels and goto,
// assignments and the arithmetic forms. Nothing is added, reordered or threaded.

namespace agilogic {

namespace {

using agidata::kLogicGoto;
using agidata::kLogicIf;

bool parse_statement(Parser& parser);

// After a fault inside a statement: on past its `;`, or up to a brace.
void skip_statement(Parser& parser) {
    for (;;) {
        const Token& token = peek(parser);
        if (token.kind == TokenKind::end || is_punct(token, "{") || is_punct(token, "}")) return;
        advance(parser);
        if (is_punct(token, ";")) return;
    }
}

// After a fault inside an if's condition: on past the parenthesis that closes the one at
// `open`, so that the block after it is read as usual.
void skip_condition(Parser& parser, std::size_t open) {
    int depth = 0;
    for (parser.at = open;; advance(parser)) {
        const Token& token = peek(parser);
        if (token.kind == TokenKind::end || is_punct(token, "{") || is_punct(token, "}") ||
            is_punct(token, ";")) {
            return;
        }
        if (is_punct(token, "(")) ++depth;
        if (is_punct(token, ")") && --depth == 0) {
            advance(parser);
            return;
        }
    }
}

bool end_statement(Parser& parser) {
    return expect(parser, ";");
}

void parse_block_inside(Parser& parser);

// block = "{" { statement } "}" | statement
void parse_block(Parser& parser) {
    if (parser.stopped) return;
    if (parser.depth == kDeepestBlock) {
        add_error(parser.state, peek(parser),
                  {"blocks nested more than ", std::to_string(kDeepestBlock), " deep"});
        parser.stopped = true;
        parser.at = parser.state.lex.tokens.size() - 1;
        return;
    }
    ++parser.depth;
    parse_block_inside(parser);
    --parser.depth;
    // Code after a block is reached by the block's own jump, whatever the block ends in.
    parser.after_return = false;
}

void parse_block_inside(Parser& parser) {
    if (!is_punct(peek(parser), "{")) {
        if (!parse_statement(parser)) skip_statement(parser);
        return;
    }
    const Token open = peek(parser);
    advance(parser);
    for (;;) {
        const Token& token = peek(parser);
        if (is_punct(token, "}")) {
            advance(parser);
            return;
        }
        if (token.kind == TokenKind::end) {
            if (parser.stopped) return;
            add_error(parser.state, open, "unbalanced braces: this '{' is not closed");
            return;
        }
        const std::size_t before = parser.at;
        if (!parse_statement(parser)) skip_statement(parser);
        if (parser.at == before) advance(parser);
    }
}

// if = "if" "(" condition ")" block [ "else" block ]: FF, tests, FF, the then-block's length,
// the block; with an else, the then-block ends in FE and the else-block's length.
bool parse_if(Parser& parser) {
    CompileState& state = parser.state;
    const Token keyword = peek(parser);
    advance(parser);
    const std::size_t open = parser.at;
    state.gen.code.push_back(kLogicIf);
    if (!expect(parser, "(")) {
        skip_statement(parser);
    } else if (is_punct(peek(parser), ")")) {
        add_error(state, peek(parser), "an if needs a condition");
        advance(parser);
    } else if (!parse_condition(parser) || !expect(parser, ")")) {
        skip_condition(parser, open);
    }
    state.gen.code.push_back(kLogicIf);
    const std::size_t then_jump = emit_placeholder(state);
    parse_block(parser);
    if (!is_word(peek(parser), "else")) {
        patch_jump(state, then_jump, state.gen.code.size(), keyword);
        return true;
    }
    const Token else_keyword = peek(parser);
    advance(parser);
    state.gen.code.push_back(kLogicGoto);
    const std::size_t else_jump = emit_placeholder(state);
    patch_jump(state, then_jump, state.gen.code.size(), keyword);
    parse_block(parser);
    patch_jump(state, else_jump, state.gen.code.size(), else_keyword);
    return true;
}

bool define_label(Parser& parser, const Token& name) {
    CompileState& state = parser.state;
    const auto [label, added] =
        state.gen.labels.emplace(std::string(name.text), Label{state.gen.code.size(), name, false});
    if (!added) {
        add_error(state, name, {"the label '", name.text, "' is defined twice"});
        add_note(state, label->second.name,
                 {"'", label->second.name.text, "' is first defined here"});
    }
    // The label is read whole either way: the statement after it is not skipped.
    return true;
}

// goto = "goto" ( "(" NAME ")" | NAME ) ";": FE and the displacement, patched once labels are
// known.
bool parse_goto(Parser& parser) {
    advance(parser);
    const bool parenthesised = is_punct(peek(parser), "(");
    if (parenthesised) advance(parser);
    const Token label = peek(parser);
    if (label.kind != TokenKind::name) {
        add_error(parser.state, label, "goto needs a label");
        return false;
    }
    advance(parser);
    if (parenthesised && !expect(parser, ")")) return false;
    parser.state.gen.code.push_back(kLogicGoto);
    parser.state.gen.jumps.push_back({label, emit_placeholder(parser.state)});
    return end_statement(parser);
}

// command = ACTION "(" [ operand { "," operand } ] ")" ";"
bool parse_command(Parser& parser) {
    const Token name = peek(parser);
    const agidata::LogicCommand* action = agidata::find_logic_action(name.text);
    if (!action) {
        if (agidata::find_logic_test(name.text)) {
            add_error(parser.state, name,
                      {name.text, " is a test: it belongs in an if's condition"});
        } else {
            add_error(parser.state, name, {"unknown command '", name.text, "'"});
            suggest_spelling(parser.state, name, command_names());
        }
        return false;
    }
    advance(parser);
    const bool ok =
        read_arguments(parser) && emit_command(parser, *action, name) && end_statement(parser);
    parser.after_return = action->opcode == agidata::kLogicReturn;
    return ok;
}

bool require_variable(Parser& parser, const Operand& operand) {
    if (operand.kind == Operand::Kind::letter && operand.letter == 'v') return true;
    operand_error(parser, operand, {"expected a variable (vN)"});
    return false;
}

// An opcode and its two argument bytes, each checked before any is emitted.
bool emit_two(Parser& parser, std::uint8_t opcode, const Operand& a, const Operand& b) {
    for (const Operand* operand : {&a, &b}) {
        if (operand->number > 255) return emit_value(parser, *operand, operand->number);
    }
    parser.state.gen.code.push_back(opcode);
    parser.state.gen.code.push_back(static_cast<std::uint8_t>(a.number));
    parser.state.gen.code.push_back(static_cast<std::uint8_t>(b.number));
    return true;
}

// `vA++` and `vA--`: the action the command table writes with that operator.
bool emit_one(Parser& parser, std::string_view op, const Operand& a) {
    if (!require_variable(parser, a)) return false;
    if (a.number > 255) return emit_value(parser, a, a.number);
    const SourceForm* form = find_action_form(op, false, false, agidata::ArgumentKind::number);
    parser.state.gen.code.push_back(form->command->opcode);
    parser.state.gen.code.push_back(static_cast<std::uint8_t>(a.number));
    return true;
}

// The kind of argument `value` is in an operator form: a variable or a number; nothing
// (reported) for anything else.
std::optional<agidata::ArgumentKind> number_or_variable(Parser& parser, const Operand& value) {
    if (value.kind == Operand::Kind::letter && value.letter == 'v') {
        return agidata::ArgumentKind::variable;
    }
    if (value.kind == Operand::Kind::number) return agidata::ArgumentKind::number;
    operand_error(parser, value, {"expected a number or a variable (vN)"});
    return std::nullopt;
}

// `*A OP *B` as the command table writes an action: the one whose second argument is of the
// kind `value` is.
bool emit_form(Parser& parser, std::string_view op, bool first_indirect, bool second_indirect,
               const Operand& target, const Operand& value) {
    const std::optional<agidata::ArgumentKind> kind = number_or_variable(parser, value);
    if (!kind) return false;
    const SourceForm* form = find_action_form(op, first_indirect, second_indirect, *kind);
    if (!form) {
        operand_error(parser, value, {"expected a variable (vN)"});  // `vA = *5`
        return false;
    }
    return emit_two(parser, form->command->opcode, target, value);
}

// Whether `op` is the operator of an arithmetic action: `+=`, `-=`, `*=`, `/=`.
bool is_arithmetic(std::string_view op) {
    const SourceForm* form = find_action_form(op, false, false, agidata::ArgumentKind::number);
    return form && form->has_second && op != "=";
}

// After `target =`: `n`, `vB`, `*vB`, `vA OP n|vB`, and for a string `sN = "text"`.
bool parse_assignment_value(Parser& parser, const Operand& target) {
    if (target.kind == Operand::Kind::letter && target.letter == 's') {
        Token name = target.token;
        name.text = "set.string";
        const agidata::LogicCommand* set_string = agidata::find_logic_action(name.text);
        argument_slot(parser, 0) = target;
        parser.operand_count = 1;
        if (!read_operand(parser, argument_slot(parser, 1))) return false;
        parser.operand_count = 2;
        return emit_command(parser, *set_string, name);
    }
    if (!require_variable(parser, target)) return false;
    if (is_punct(peek(parser), "*")) {
        advance(parser);
        Operand source;
        return read_operand(parser, source) && emit_form(parser, "=", false, true, target, source);
    }
    Operand value;
    if (!read_operand(parser, value)) return false;
    const Token& next = peek(parser);
    // `vA = vA + n`: the arithmetic action of `+=`.
    const std::string assign_op = concat({next.text, "="});
    if (next.kind == TokenKind::punct && is_arithmetic(assign_op)) {
        if (!(value.kind == Operand::Kind::letter && value.letter == 'v' &&
              value.number == target.number)) {
            add_error(parser.state, value.token,
                      {"only the variable assigned to may stand left of '", next.text, "'"});
            return false;
        }
        advance(parser);
        Operand second;
        return read_operand(parser, second) &&
               emit_form(parser, assign_op, false, false, target, second);
    }
    return emit_form(parser, "=", false, false, target, value);
}

// assignment = operand ( "++" | "--" | OP "=" operand | "=" ... ) ";": `vA = ...`, `vA++`,
// `vA += n`, `sN = "text"`.
bool parse_assignment(Parser& parser) {
    Operand target;
    if (!read_operand(parser, target)) return false;
    const Token op = peek(parser);
    advance(parser);
    bool ok = false;
    if (is_punct(op, "++") || is_punct(op, "--")) {
        ok = emit_one(parser, op.text, target);
    } else if (is_punct(op, "=")) {
        ok = parse_assignment_value(parser, target);
    } else if (op.kind == TokenKind::punct && is_arithmetic(op.text)) {
        Operand value;
        ok = require_variable(parser, target) && read_operand(parser, value) &&
             emit_form(parser, op.text, false, false, target, value);
    } else {
        add_error(parser.state, op,
                  op.kind == TokenKind::end
                      ? std::string("expected a statement before the end of the file")
                      : concat({"expected '=' or a command before '", op.text, "'"}));
        return false;
    }
    return ok && end_statement(parser);
}

// assignment = "*" operand "=" operand ";": lindirectn / lindirectv.
bool parse_indirect_store(Parser& parser) {
    advance(parser);
    Operand target;
    if (!read_operand(parser, target) || !require_variable(parser, target) ||
        !expect(parser, "=")) {
        return false;
    }
    Operand value;
    return read_operand(parser, value) && emit_form(parser, "=", true, false, target, value) &&
           end_statement(parser);
}

// Warns once of a statement that follows return() in its block: no jump can reach it but
// through a label, and a label standing before it ends the warning.
void warn_if_unreachable(Parser& parser, const Token& token, const Token& next) {
    const bool follows_return = parser.after_return;
    parser.after_return = false;
    if (!follows_return || parser.warned_unreachable) return;
    const bool label = (is_punct(token, ":") && next.kind == TokenKind::name) ||
                       (token.kind == TokenKind::name && is_punct(next, ":"));
    if (label || token.kind == TokenKind::end || is_punct(token, "}")) return;
    if (is_punct(token, ";")) {
        parser.after_return = true;  // an empty statement is no code
        return;
    }
    parser.warned_unreachable = true;
    add_warning(parser.state, token, {"this code follows return() and no jump reaches it"});
}

// statement = ";" | block-in-braces | if | goto | label | command | assignment
bool parse_statement(Parser& parser) {
    const Token& token = peek(parser);
    parser.state.statement_order = token.order;
    const Token& next = peek(parser, 1);
    warn_if_unreachable(parser, token, next);
    if (is_punct(token, ";")) {
        advance(parser);
        return true;
    }
    if (is_punct(token, "{")) {
        parse_block(parser);
        return true;
    }
    if (is_punct(token, "}")) {
        add_error(parser.state, token, "unbalanced braces: '}' without '{'");
        advance(parser);
        return true;
    }
    if (is_word(token, "if")) return parse_if(parser);
    if (is_word(token, "else")) {
        add_error(parser.state, token, "else without if");
        advance(parser);
        return false;
    }
    if (is_word(token, "goto")) return parse_goto(parser);
    if (is_punct(token, ":") && next.kind == TokenKind::name) {
        advance(parser);
        advance(parser);
        return define_label(parser, next);
    }
    if (token.kind == TokenKind::name && is_punct(next, ":")) {
        const Token label = token;
        advance(parser);
        advance(parser);
        return define_label(parser, label);
    }
    if (token.kind == TokenKind::name && is_punct(next, "(") && !letter_argument(token.text)) {
        return parse_command(parser);
    }
    if (is_punct(token, "++") || is_punct(token, "--")) {
        const std::string_view op = token.text;
        advance(parser);
        Operand target;
        return read_operand(parser, target) && emit_one(parser, op, target) &&
               end_statement(parser);
    }
    if (is_punct(token, "*")) return parse_indirect_store(parser);
    return parse_assignment(parser);
}

void resolve_jumps(CompileState& state) {
    for (const Jump& jump : state.gen.jumps) {
        const Token& label = jump.label;
        auto found = state.gen.labels.find(label.text);
        if (found == state.gen.labels.end()) {
            add_error(state, label, {"the label '", label.text, "' is not defined"});
            continue;
        }
        found->second.used = true;
        patch_jump(state, jump.patch, found->second.offset, label);
    }
}

}  // namespace

void parse_logic(CompileState& state) {
    Parser parser{state, 0, {}};
    state.parsing = true;
    while (peek(parser).kind != TokenKind::end) {
        const std::size_t before = parser.at;
        if (!parse_statement(parser)) skip_statement(parser);
        // A stray `{` or `}` that neither step consumed.
        if (parser.at == before) advance(parser);
    }
    state.parsing = false;
    resolve_jumps(state);
}

}  // namespace agilogic
