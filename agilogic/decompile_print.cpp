/*
 * Turns the walked code of one logic into source text, appended piece by piece to a single string.
 * print_logic writes the include lines, then the statements, then the messages. For the
 * statements, run recurses over ranges of instruction indexes as find_blocks shaped them, while
 * argument decides for each value between a name, a quoted text and a letter with a number. Only a
 * condition can fail: it sets the fault, and the false it returns passes up through each nested
 * run to print_logic.
 */
#include <charconv>
#include <iterator>
#include <string_view>

#include "agidata/bytes.h"
#include "agidata/logic_commands.h"
#include "agilogic/decompile_parts.h"
#include "agilogic/name_lookup.h"
#include "agilogic/source_forms.h"
#include "agilogic/string_literals.h"

namespace agilogic {

namespace {

using agidata::ArgumentKind;
using agidata::ConditionItem;
using agidata::LogicCommand;
using agidata::LogicInstruction;

// Holds references, so the context, fault and missing flags must outlive it. After a failure `out`
// keeps the text written so far and is not a usable source.
struct Printer {
    const PrintContext& context;
    DecompileFault& fault;
    MissingGameFiles& missing;
    std::string out;

    void number(std::size_t value) {
        // A 64-bit value has at most 20 digits, so the conversion cannot run out of room and its
        // error code needs no check.
        char digits[24];
        const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), value);
        out.append(digits, end.ptr);
    }

    void lettered(char letter, std::size_t value) {
        out += letter;
        number(value);
    }

    // The value's name where the source has one for it, else `letter` and the number.
    void named(NameKind kind, char letter, std::uint8_t value) {
        if (context.names) {
            const std::string_view name = name_of(*context.names, kind, value);
            if (!name.empty()) {
                out += name;
                return;
            }
        }
        lettered(letter, value);
    }

    // A number that names a resource of `kind`: by the .wag's name where it has one.
    void resource(agidata::ResourceKind kind, std::uint8_t value) {
        if (context.names) {
            // The last four values of NameKind are the resource kinds, so the sum works only while
            // index_of counts them in that same order: index 2 gives 6 + 2 = 8, which is
            // NameKind::view. A change to either enum must keep the two in step.
            const std::string_view name =
                name_of(*context.names,
                        static_cast<NameKind>(static_cast<std::size_t>(NameKind::logic) +
                                              agidata::index_of(kind)),
                        value);
            if (!name.empty()) {
                out += name;
                return;
            }
        }
        number(value);
    }

    void indent(int depth) { out.append(2 * static_cast<std::size_t>(depth), ' '); }

    void message(std::uint8_t n) {
        const DecompiledMessages& messages = context.messages;
        // A text shared by several messages is quoted only for the lowest number holding it,
        // because the text alone could not tell them apart. With the same text at 2 and 5, message
        // 2 is quoted and message 5 becomes `m5`. An absent message has lowest 0, which never
        // equals n here, so the text is dereferenced only when present.
        if (n >= 1 && n <= messages.texts.size() && messages.lowest[n - 1] == n) {
            append_quoted(out, *messages.texts[n - 1]);
        } else {
            lettered('m', n);
        }
    }

    // An item by its name when that name, in any letter case, first belongs to it (and a string
    // literal can hold it: no CR).
    void item(std::uint8_t n) {
        const std::vector<std::string>& items = context.game.items;
        if (!context.game.has_objects) missing.items = true;
        // The lookup is used unchecked: index_logic_game enters each item below 256, and n is a
        // byte. It must therefore have run on the present item list. If items 3 and 7 have the
        // same name, the index keeps 3, so item 7 falls through to its defined name or its number.
        if (n < items.size() && !items[n].empty() && items[n].find('\r') == std::string::npos) {
            if (context.game.index.items.find(items[n])->second == n) {
                append_quoted(out, items[n]);
                return;
            }
        }
        named(NameKind::item, agidata::argument_kind(ArgumentKind::item).letter, n);
    }

    // A said word group by its word (see LogicGameIndex::said_words), else its number.
    void word_group(std::uint16_t group) {
        const auto found = context.game.index.said_words.find(group);
        // Set even when the number is then the only possible output, so that the caller can tell a
        // missing vocabulary from a group that merely has no usable word.
        if (!context.game.has_words) missing.words = true;
        if (found == context.game.index.said_words.end()) {
            number(group);
        } else {
            append_quoted(out, context.game.words[found->second].text);
        }
    }

    void argument(ArgumentKind kind, std::uint8_t value) {
        switch (kind) {
            case ArgumentKind::number:
                number(value);
                break;
            case ArgumentKind::message:
                message(value);
                break;
            case ArgumentKind::item:
                item(value);
                break;
            // Byte 0 prints as `w0` in `.txt` and `w1` in `.lgc`. The sum is a size_t, so byte 255
            // gives `w256` and does not wrap.
            case ArgumentKind::word:
                // The second dialect counts words from 1, as %wN does in texts.
                lettered('w',
                         rules_of(context.dialect).words_from_one ? value + std::size_t{1} : value);
                break;
            default:
                // The optional is dereferenced unchecked: number, message and word, which have no
                // name kind, are handled above. An argument kind without a name kind needs its own
                // case before this one.
                named(*name_kind_of(kind), agidata::argument_kind(kind).letter, value);
                break;
        }
    }

    void call(const LogicCommand& command, std::size_t arguments) {
        out += command.name;
        out += '(';
        for (std::size_t a = 0; a < command.argument_count; ++a) {
            if (a > 0) out += ',';
            // resource_argument counts from 1, so 0 matches no argument and 1 means the first.
            // Each argument is one byte, at `arguments` plus its place.
            if (a + 1 == command.resource_argument) {
                resource(command.resource_kind, context.code[arguments + a]);
            } else {
                argument(command.kinds[a], context.code[arguments + a]);
            }
        }
        out += ')';
    }

    void action(const LogicInstruction& instruction) {
        const LogicCommand& command = agidata::logic_actions()[instruction.opcode];
        // Commands with an operator form are written that way and the others as calls. Both paths
        // read the same argument bytes.
        if (const SourceForm* form = action_form(instruction.opcode)) {
            operators(*form, form->op, instruction.arguments);
            out += ";\n";
            return;
        }
        call(command, instruction.arguments);
        out += ";\n";
    }

    // `*A OP *B` or `A++`, as the command table writes the command.
    void operators(const SourceForm& form, std::string_view op, std::size_t arguments) {
        // The operator comes in apart from the form so that a test can pass its negated one. The
        // operand kinds still come from the command table, so names and letters follow the same
        // rules as in a call.
        const LogicCommand& command = *form.command;
        if (form.first_indirect) out += '*';
        argument(command.kinds[0], context.code[arguments]);
        if (!form.has_second) {
            out += op;
            return;
        }
        out += ' ';
        out += op;
        out += ' ';
        if (form.second_indirect) out += '*';
        argument(command.kinds[1], context.code[arguments + 1]);
    }

    void test(const ConditionItem& item, bool negated) {
        if (const SourceForm* form = test_form(item.opcode)) {
            // A negated comparison takes the opposite operator and no `!`, which is written only
            // before tests in call form.
            operators(*form, negated ? form->negated_op : form->op, item.arguments);
            return;
        }
        if (negated) out += '!';
        // said has its own branch because its argument count is in the item, not in the command
        // table, and each argument is a little-endian word group of two bytes. The third word is
        // thus read at `arguments` + 4.
        if (item.opcode == agidata::kLogicSaid) {
            out += "said(";
            for (std::size_t w = 0; w < item.word_count; ++w) {
                if (w > 0) out += ',';
                word_group(agidata::u16le(context.code.data() + item.arguments + 2 * w));
            }
            out += ')';
            return;
        }
        call(agidata::logic_tests()[item.opcode], item.arguments);
    }

    bool fail(std::size_t offset, const char* reason) {
        // Walk offsets leave out the length field while faults count from the resource's first
        // byte, so code offset 10 is reported as 12. Returning false lets callers fail in one
        // statement.
        fault = {offset + kCodeStart, reason};
        return false;
    }

    // The condition's tests joined by && and, inside or-groups, by ||.
    bool condition(const LogicInstruction& instruction) {
        const std::span<const ConditionItem> items(
            context.walk.items.data() + instruction.first_item, instruction.item_count);
        if (items.empty()) return fail(instruction.offset, "a condition without tests");
        // One or-mark opens a group and the next closes it, so `in_group` tells which a mark is.
        // The items mark, A, not, B, mark, C give `(A || !B) && C` when the tests are calls: B
        // follows a test inside the group and gets `||`, while C follows a finished group and gets
        // `&&`.
        bool in_group = false;
        bool group_empty = false;
        bool negated = false;
        bool first_term = true;
        std::size_t group_offset = 0;
        for (const ConditionItem& item : items) {
            switch (item.kind) {
                case ConditionItem::Kind::negation:
                    if (negated) return fail(item.offset, "two nots before one test");
                    negated = true;
                    break;
                case ConditionItem::Kind::or_mark:
                    // A not applies to the single test after it, so one still pending at a mark,
                    // opening or closing, has nothing to negate.
                    if (negated) return fail(item.offset, "a not before an or-group");
                    if (!in_group) {
                        if (!first_term) out += " && ";
                        first_term = false;
                        out += '(';
                        in_group = true;
                        group_empty = true;
                        group_offset = item.offset;
                    } else {
                        // The fault points at the opening mark, not at this closing one, since the
                        // group starts there.
                        if (group_empty) return fail(group_offset, "an or-group without tests");
                        out += ')';
                        in_group = false;
                    }
                    break;
                case ConditionItem::Kind::test:
                    // Inside a group only its first test goes without a separator, the one before
                    // the group having been written with the parenthesis. Outside, only the first
                    // term of the whole condition does.
                    if (in_group ? !group_empty : !first_term) out += in_group ? " || " : " && ";
                    first_term = false;
                    group_empty = false;
                    test(item, negated);
                    negated = false;
                    break;
            }
        }
        if (in_group) return fail(group_offset, "an or-group that is never closed");
        if (negated) return fail(instruction.offset, "a not before no test");
        return true;
    }

    void labels_at(std::size_t offset) {
        // The table is indexed by code offset and has one entry past the last byte, so the end of
        // the code is a valid argument. Labels start at the left margin whatever the depth, which
        // is why run calls this before indent.
        const std::size_t label = context.blocks.label_at[offset];
        if (label == 0) return;
        if (rules_of(context.dialect).colon_first_labels) {
            out += ":Label";
            number(label);
        } else {
            out += "Label";
            number(label);
            out += ':';
        }
        out += '\n';
    }

    // Prints the instructions from index `first` up to index `end`, as the block finder shaped
    // them.
    bool run(std::size_t first, std::size_t end, int depth) {
        const std::vector<LogicInstruction>& instructions = context.walk.instructions;
        std::size_t i = first;
        while (i < end) {
            const LogicInstruction& instruction = instructions[i];
            labels_at(instruction.offset);
            indent(depth);
            if (instruction.kind == LogicInstruction::Kind::action) {
                action(instruction);
                ++i;
            } else if (instruction.kind == LogicInstruction::Kind::jump) {
                out += "goto(Label";
                // find_blocks has already refused targets outside the code, so the cast and the
                // lookup stay in range.
                number(context.blocks.label_at[static_cast<std::size_t>(instruction.target)]);
                out += ");\n";
                ++i;
            } else {
                out += "if (";
                if (!condition(instruction)) return false;
                out += ") {\n";
                const IfShape& shape = context.blocks.ifs[i];
                // The nested run stops before the else's jump, and the else-block starts one past
                // it. The braces stand for that jump, so no goto is printed for it.
                if (!run(i + 1, shape.then_end, depth + 1)) return false;
                if (shape.else_jump != kNone) {
                    // A goto may land on the else's own jump: its label ends the then-block.
                    labels_at(instructions[shape.else_jump].offset);
                    indent(depth);
                    out += "} else {\n";
                    if (!run(shape.else_jump + 1, shape.end, depth + 1)) return false;
                }
                indent(depth);
                out += "}\n";
                // A label at the offset just past the block is printed after the closing brace, by
                // whichever run goes on with that instruction, or by print_logic at the end of the
                // code.
                i = shape.end;
            }
        }
        return true;
    }
};

}  // namespace

std::optional<std::string> print_logic(const PrintContext& context, DecompileFault& fault,
                                       MissingGameFiles& missing) {
    Printer printer{context, fault, missing, {}};
    // Room for the statements and for each text twice (in a command and its #message line), so
    // that the source is seldom moved as it grows.
    std::size_t size = context.code.size() * 8;
    for (const std::optional<std::string>& text : context.messages.texts) {
        if (text) size += 2 * text->size() + 16;
    }
    printer.out.reserve(size);
    // The includes go first because the statements below may use the names they define.
    if (context.names && !context.names->includes.empty()) {
        for (const std::string& include : context.names->includes) {
            printer.out += "#include ";
            append_quoted(printer.out, include);
            printer.out += '\n';
        }
        printer.out += '\n';
    }
    if (!printer.run(0, context.walk.instructions.size(), 0)) return std::nullopt;
    // No instruction starts at the end of the code, so run never reaches a label there. A goto to
    // that offset would otherwise name a label the source lacks.
    printer.labels_at(context.code.size());
    const DecompiledMessages& messages = context.messages;
    if (!messages.texts.empty()) printer.out += '\n';
    // Every present message gets its numbered line, even one quoted in a command or equal to
    // another, which fixes the number of each text. Absent ones are skipped and leave a gap in the
    // numbers.
    for (std::size_t k = 0; k < messages.texts.size(); ++k) {
        if (!messages.texts[k]) continue;
        printer.out += "#message ";
        printer.number(k + 1);
        printer.out += ' ';
        append_quoted(printer.out, *messages.texts[k]);
        printer.out += '\n';
    }
    // If the last text is message 3 but the section counts 5, the line `#message 5` without a text
    // restores the count.
    if (messages.absent_reach != 0) {
        printer.out += "#message ";
        printer.number(messages.absent_reach);
        printer.out += '\n';
    }
    // A member of a local object is not moved implicitly on return, so without std::move the whole
    // source would be copied.
    return std::move(printer.out);
}

}  // namespace agilogic
