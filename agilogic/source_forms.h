#pragma once

#include <span>
#include <string_view>

#include "agidata/logic_commands.h"

namespace agilogic {

// A command that source writes as an operator, not a call, read from the command table's
// source form: `vA += n` is addn, `*vA = vB` lindirectv, `vA++` increment, `vA < n` lessn
// (negated `vA >= n`). The compiler finds the command by the form; the decompiler prints it.
struct SourceForm {
    const agidata::LogicCommand* command = nullptr;
    bool first_indirect = false;   // `*A`
    std::string_view op;           // "+=", "=", "++", "=="
    bool has_second = false;       // a second argument B follows the operator
    bool second_indirect = false;  // `*B`
    std::string_view negated_op;   // a test's operator when negated ("!="); empty for actions
};

// Every action and every test that has a source form.
std::span<const SourceForm> action_forms();
std::span<const SourceForm> test_forms();

// The form of the action or test of `opcode`, or nullptr when it is written as a call.
const SourceForm* action_form(std::uint8_t opcode);
const SourceForm* test_form(std::uint8_t opcode);

// The action written with `op` (and `*` before A or B as given) whose second argument is of
// `second` kind (number or variable; ignored for a one-argument form), or nullptr.
const SourceForm* find_action_form(std::string_view op, bool first_indirect, bool second_indirect,
                                   agidata::ArgumentKind second);

// The test written with `op` or negated with it (`negated` set then), whose second argument is
// of `second` kind, or nullptr.
const SourceForm* find_test_form(std::string_view op, agidata::ArgumentKind second, bool& negated);

}  // namespace agilogic
