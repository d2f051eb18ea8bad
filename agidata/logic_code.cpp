/*
 * Splits logic code into instructions in one forward pass, without following jumps.
 * walk_logic_code reads an opcode and chooses the form of what follows, while a Walker keeps the
 * read position and takes conditions apart item by item. Both fill the same LogicCodeWalk:
 * condition items gather in one shared list, and a condition records its range there. The first
 * byte that is unknown, or an instruction that is cut short, ends the walk with a reason and an
 * offset, and the instructions read before it are kept.
 */
#include "agidata/logic_code.h"

#include "agidata/logic_commands.h"

namespace agidata {

namespace {

struct Walker {
    std::span<const std::uint8_t> code;
    LogicCodeWalk& walk;
    std::size_t at = 0;

    // `at` never passes the end of the code, so this subtraction cannot wrap. Anything that
    // advances `at` must first check that the bytes are there.
    bool has(std::size_t count) const { return code.size() - at >= count; }

    void stop(CodeStop why, std::size_t offset) {
        walk.stop = why;
        walk.stop_offset = offset;
    }

    // The 16-bit displacement at `at` and the target it gives; false when it is cut.
    bool read_target(LogicInstruction& instruction) {
        if (!has(2)) return false;
        const std::int64_t d = displacement(code[at], code[at + 1]);
        // The displacement counts from the byte after itself, so `at` moves on before the target
        // is computed. At offset 10, FE 03 00 ends at 13 and targets 16, while FE FD FF has
        // displacement -3 and targets 10.
        at += 2;
        instruction.end = at;
        instruction.target = static_cast<std::int64_t>(at) + d;
        return true;
    }

    // Reads the items of a condition up to its closing FF. False after noting why it stopped.
    bool read_condition(LogicInstruction& instruction) {
        const std::span<const LogicCommand> tests = logic_tests();
        instruction.first_item = walk.items.size();
        for (;;) {
            if (!has(1)) {
                // A cut is reported at the condition's opening FF, but an unknown test at its own
                // byte.
                stop(CodeStop::cut, instruction.offset);
                return false;
            }
            const std::size_t offset = at;
            const std::uint8_t byte = code[at++];
            if (byte == kLogicIf) break;
            ConditionItem item;
            item.offset = offset;
            if (byte == kLogicNot || byte == kLogicOr) {
                item.kind = byte == kLogicNot ? ConditionItem::Kind::negation
                                              : ConditionItem::Kind::or_mark;
            } else if (byte == kLogicSaid) {
                // The first check covers the count byte, which the second one reads; a count of 2
                // needs five bytes in all. This branch must precede the table lookup, since said's
                // opcode is also a valid index there and its length is not fixed.
                if (!has(1) || !has(1 + 2 * std::size_t{code[at]})) {
                    stop(CodeStop::cut, instruction.offset);
                    return false;
                }
                item.opcode = byte;
                item.word_count = code[at];
                item.arguments = at + 1;
                at += 1 + 2 * item.word_count;
            } else if (byte == 0 || byte >= tests.size()) {
                // Entry 0 of the table stands for no test, so 0 is refused although it is a valid
                // index.
                stop(CodeStop::unknown_test, offset);
                return false;
            } else {
                if (!has(tests[byte].argument_count)) {
                    stop(CodeStop::cut, instruction.offset);
                    return false;
                }
                item.opcode = byte;
                item.arguments = at;
                at += tests[byte].argument_count;
            }
            walk.items.push_back(item);
        }
        instruction.item_count = walk.items.size() - instruction.first_item;
        if (!read_target(instruction)) {
            stop(CodeStop::cut, instruction.offset);
            return false;
        }
        return true;
    }
};

}  // namespace

LogicCodeWalk walk_logic_code(std::span<const std::uint8_t> code) {
    LogicCodeWalk walk;
    Walker walker{code, walk};
    const std::span<const LogicCommand> actions = logic_actions();
    while (walker.at < code.size()) {
        LogicInstruction instruction;
        instruction.offset = walker.at;
        instruction.opcode = code[walker.at++];
        if (instruction.opcode == kLogicIf) {
            instruction.kind = LogicInstruction::Kind::condition;
            if (!walker.read_condition(instruction)) {
                // Drops the items of the unfinished condition, so that the list holds items of
                // kept instructions alone. This relies on first_item being set before anything in
                // read_condition can fail.
                walk.items.resize(instruction.first_item);
                return walk;
            }
        } else if (instruction.opcode == kLogicGoto) {
            instruction.kind = LogicInstruction::Kind::jump;
            if (!walker.read_target(instruction)) {
                walker.stop(CodeStop::cut, instruction.offset);
                return walk;
            }
        } else if (instruction.opcode < actions.size()) {
            instruction.arguments = walker.at;
            if (!walker.has(actions[instruction.opcode].argument_count)) {
                walker.stop(CodeStop::cut, instruction.offset);
                return walk;
            }
            walker.at += actions[instruction.opcode].argument_count;
            instruction.end = walker.at;
        } else {
            walker.stop(CodeStop::unknown_action, instruction.offset);
            return walk;
        }
        walk.instructions.push_back(instruction);
    }
    return walk;
}

}  // namespace agidata
