#include <string>

#include "agilogic/compile_parser.h"
#include "agilogic/source_forms.h"

// The condition of an if, compiled literally: terms joined by && in the order written; a term
// in parentheses is an or-group (FC ... FC, one test included); `a || b` without inner
// parentheses is one or-group.

namespace agilogic {

namespace {

using agidata::kLogicNot;
using agidata::kLogicOr;

// Whether `token` is the operator of a comparison the command table writes (`==`, `<`, ...).
bool is_comparison(const Token& token) {
    bool negated = false;
    return token.kind == TokenKind::punct &&
           find_test_form(token.text, agidata::ArgumentKind::number, negated);
}

bool emit_operand_byte(Parser& parser, const Operand& operand) {
    return emit_value(parser, operand, operand.number);
}

bool is_variable(const Operand& operand) {
    return operand.kind == Operand::Kind::letter && operand.letter == 'v';
}

// `vA OP n` or `vA OP vB`, with `left` already read: the test the command table writes with
// that operator (FD before it where the operator is the negated form).
bool emit_comparison(Parser& parser, const Operand& left, std::string_view op) {
    advance(parser);
    Operand right;
    if (!read_operand(parser, right)) return false;
    if (!is_variable(left)) {
        operand_error(parser, left, {"a comparison needs a variable (vN) on its left"});
        return false;
    }
    const bool by_variable = is_variable(right);
    if (!by_variable && right.kind != Operand::Kind::number) {
        operand_error(parser, right,
                      {"a comparison needs a number or a variable (vN) on its right"});
        return false;
    }
    bool negated = false;
    const SourceForm* form = find_test_form(
        op, by_variable ? agidata::ArgumentKind::variable : agidata::ArgumentKind::number, negated);
    std::vector<std::uint8_t>& code = parser.state.gen.code;
    if (negated) code.push_back(kLogicNot);
    code.push_back(form->command->opcode);
    return emit_operand_byte(parser, left) && emit_operand_byte(parser, right);
}

// test = [ "!" ] ( TEST "(" operands ")" | "(" test ")" ) | operand COMPARISON operand
//      | [ "!" ] operand
bool parse_test(Parser& parser) {
    bool negated = false;
    if (is_punct(peek(parser), "!")) {
        negated = true;
        parser.state.gen.code.push_back(kLogicNot);
        advance(parser);
    }
    const Token name = peek(parser);
    if (negated && is_punct(name, "(")) {
        // `!(test)`: the parentheses hold one test, not an or-group.
        advance(parser);
        if (is_punct(peek(parser), "!")) {
            add_error(parser.state, peek(parser), "'!' twice");
            return false;
        }
        return parse_test(parser) && expect(parser, ")");
    }
    if (name.kind == TokenKind::name && is_punct(peek(parser, 1), "(") &&
        !letter_argument(name.text)) {
        const agidata::LogicCommand* test = agidata::find_logic_test(name.text);
        if (!test) {
            if (agidata::find_logic_action(name.text)) {
                add_error(parser.state, name, {name.text, " is an action, not a test"});
            } else {
                add_error(parser.state, name, {"unknown test '", name.text, "'"});
                suggest_spelling(parser.state, name, command_names());
            }
            return false;
        }
        advance(parser);
        return read_arguments(parser) && emit_command(parser, *test, name);
    }
    Operand operand;
    if (!read_operand(parser, operand)) return false;
    if (is_comparison(peek(parser))) {
        if (negated) {
            add_error(parser.state, name, "write the opposite comparison instead of '!' before it");
            return false;
        }
        return emit_comparison(parser, operand, peek(parser).text);
    }
    if (operand.kind == Operand::Kind::letter && operand.letter == 'f') {
        // A flag alone is the test isset.
        parser.state.gen.code.push_back(agidata::find_logic_test("isset")->opcode);
        return emit_operand_byte(parser, operand);
    }
    add_error(parser.state, operand.token,
              operand.token.kind == TokenKind::string
                  ? std::string("expected a test before a text")
                  : concat({"expected a test before '", operand.token.text, "'"}));
    return false;
}

// term = "(" test { "||" test } ")": FC, the tests, FC.
bool parse_or_group(Parser& parser) {
    advance(parser);
    parser.state.gen.code.push_back(kLogicOr);
    for (;;) {
        if (is_punct(peek(parser), "(")) {
            add_error(parser.state, peek(parser), "an or-group cannot hold another group");
            return false;
        }
        if (!parse_test(parser)) return false;
        if (is_punct(peek(parser), "||")) {
            advance(parser);
            continue;
        }
        if (is_punct(peek(parser), "&&")) {
            add_error(parser.state, peek(parser), "'&&' inside an or-group");
            return false;
        }
        break;
    }
    if (!expect(parser, ")")) return false;
    parser.state.gen.code.push_back(kLogicOr);
    return true;
}

}  // namespace

// condition = term { "&&" term } | test "||" test { "||" test }
bool parse_condition(Parser& parser) {
    std::vector<std::uint8_t>& code = parser.state.gen.code;
    const std::size_t start = code.size();
    std::uint32_t joiner = 0;  // the punct_code of && or || once one is read
    bool grouped = false;      // a term in parentheses was written
    for (;;) {
        if (is_punct(peek(parser), "(")) {
            grouped = true;
            if (!parse_or_group(parser)) return false;
        } else if (!parse_test(parser)) {
            return false;
        }
        const Token& next = peek(parser);
        if (!is_punct(next, "&&") && !is_punct(next, "||")) break;
        if (joiner != 0 && joiner != next.number) {
            add_error(parser.state, next, "'&&' and '||' mixed: put the or-group in parentheses");
            return false;
        }
        joiner = next.number;
        advance(parser);
    }
    if (joiner == punct_code("||") && grouped) {
        add_error(parser.state, peek(parser), "an or-group cannot hold another group");
        return false;
    }
    if (joiner == punct_code("||")) {
        // `a || b` without inner parentheses: the whole condition is one or-group.
        code.insert(code.begin() + static_cast<std::ptrdiff_t>(start), kLogicOr);
        code.push_back(kLogicOr);
    }
    return true;
}

}  // namespace agilogic
