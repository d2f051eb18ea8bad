/*
 * Parses the operator spellings of the command table into SourceForm records and looks them up
 * both ways: by opcode, or by operator and operand shape. The first call to forms() builds
 * everything once; the public functions then read that one static object, so the pointers and
 * spans they hand out last as long as it does. The records point into the command table and do not
 * copy it, so the table must outlive them.
 */
#include "agilogic/source_forms.h"

#include <array>
#include <vector>

namespace agilogic {

namespace {

// "A", "*A", "B" or "*B" at the start of `text`: whether it is read through, and the rest.
bool take_operand(std::string_view& text, char name) {
    const bool indirect = text.starts_with('*');
    if (indirect) text.remove_prefix(1);
    if (!text.empty() && text.front() == name) text.remove_prefix(1);
    return indirect;
}

// Reads "*A OP *B" (or "A++"); the operator is what stands between A and B.
void read_form(std::string_view text, SourceForm& form) {
    form.first_indirect = take_operand(text, 'A');
    while (text.starts_with(' ')) text.remove_prefix(1);
    const std::size_t op_end = text.find(' ');
    // From "+= B" the cut at 2 gives "+=" and leaves "B"; "++" has no space, so the whole rest is
    // the operator and the form has one argument.
    form.op = text.substr(0, op_end);
    if (op_end == std::string_view::npos) return;
    text.remove_prefix(op_end + 1);
    form.has_second = true;
    form.second_indirect = take_operand(text, 'B');
}

struct Forms {
    std::vector<SourceForm> actions, tests;
    std::array<const SourceForm*, 256> action_by_opcode{}, test_by_opcode{};
};

void add_forms(std::span<const agidata::LogicCommand> commands, std::vector<SourceForm>& forms,
               std::array<const SourceForm*, 256>& by_opcode) {
    for (const agidata::LogicCommand& command : commands) {
        if (command.source_form.empty()) continue;
        SourceForm form;
        form.command = &command;
        const std::size_t bar = command.source_form.find('|');
        read_form(command.source_form.substr(0, bar), form);
        if (bar != std::string_view::npos) {
            SourceForm negated;
            // Only the operator of the negated half is kept: "A < B|A >= B" gives op "<" and
            // negated_op ">=".
            read_form(command.source_form.substr(bar + 1), negated);
            form.negated_op = negated.op;
        }
        forms.push_back(form);
    }
    // Addresses are taken only after the last push_back, since a growing vector moves its
    // elements. Opcodes without a form stay nullptr.
    for (const SourceForm& form : forms) by_opcode[form.command->opcode] = &form;
}

// Made once from the command table, which is fixed.
const Forms& forms() {
    static const Forms made = [] {
        Forms forms;
        add_forms(agidata::logic_actions(), forms.actions, forms.action_by_opcode);
        add_forms(agidata::logic_tests(), forms.tests, forms.test_by_opcode);
        // Moved or built in place, so the vectors keep their buffers and the opcode pointers stay
        // right; a copy would leave them pointing into the destroyed original.
        return forms;
    }();
    return made;
}

bool second_fits(const SourceForm& form, agidata::ArgumentKind second) {
    return !form.has_second || form.command->kinds[1] == second;
}

}  // namespace

std::span<const SourceForm> action_forms() {
    return forms().actions;
}

std::span<const SourceForm> test_forms() {
    return forms().tests;
}

const SourceForm* action_form(std::uint8_t opcode) {
    return forms().action_by_opcode[opcode];
}

const SourceForm* test_form(std::uint8_t opcode) {
    return forms().test_by_opcode[opcode];
}

const SourceForm* find_action_form(std::string_view op, bool first_indirect, bool second_indirect,
                                   agidata::ArgumentKind second) {
    for (const SourceForm& form : forms().actions) {
        if (form.op == op && form.first_indirect == first_indirect &&
            form.second_indirect == second_indirect && second_fits(form, second)) {
            return &form;
        }
    }
    return nullptr;
}

const SourceForm* find_test_form(std::string_view op, agidata::ArgumentKind second, bool& negated) {
    for (const SourceForm& form : forms().tests) {
        if (!second_fits(form, second)) continue;
        if (form.op == op || form.negated_op == op) {
            // Set only on a match: with nullptr returned, `negated` is left as it was.
            negated = form.op != op;
            return &form;
        }
    }
    return nullptr;
}

}  // namespace agilogic
