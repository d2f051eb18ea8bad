/*
 * Checks the tables of logic actions and tests through lookup by name. Selected rows are compared
 * field by field: opcode, argument kinds, and which argument names a message. Table sizes, the
 * variable-length mark and names that must find nothing are checked apart from these rows.
 */
#include "agidata/logic_commands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using agidata::ArgumentKind;

// Copies just the first argument_count kinds, so that entries of `kinds` beyond the count do not
// take part in the comparison.
std::vector<ArgumentKind> kinds_of(const agidata::LogicCommand& command) {
    return {command.kinds.begin(), command.kinds.begin() + command.argument_count};
}

// The rows the table's source had to correct or that the code generator reads specially.
TEST(LogicCommands, NamesFindTheirCommandsWithTheBytesTheInterpreterReads) {
    struct Case {
        const char* name;
        bool test;
        std::uint8_t opcode;
        std::vector<ArgumentKind> kinds;
        std::uint8_t message_argument;
        bool via_variable;
    };
    using K = ArgumentKind;
    const Case cases[] = {
        {"return", false, 0x00, {}, 0, false},
        {"print", false, 0x65, {K::message}, 1, false},
        {"print.v", false, 0x66, {K::variable}, 1, true},
        {"display", false, 0x67, {K::number, K::number, K::message}, 3, false},
        {"word.to.string", false, 0x74, {K::string, K::word}, 0, false},
        {"print.at.v", false, 0x98, {K::variable, K::number, K::number, K::number}, 1, true},
        {"set.upper.left", false, 0x9B, {K::number, K::number}, 0, false},
        {"mouse.posn", false, 0xB4, {K::variable, K::variable}, 0, false},
        {"fence.mouse", false, 0xB3, {K::number, K::number, K::number, K::number}, 0, false},
        {"adj.ego.move.to.x.y", false, 0xB6, {}, 0, false},
        {"equaln", true, 0x01, {K::variable, K::number}, 0, false},
        {"obj.in.room", true, 0x0A, {K::item, K::variable}, 0, false},
        {"controller", true, 0x0C, {K::controller}, 0, false},
        {"in.motion.using.mouse", true, 0x13, {}, 0, false},
    };
    // message_argument counts from 1, and 0 means there is none: display takes its message third,
    // so it has 3. For print.v and print.at.v argument 1 is a variable, hence the via_variable
    // flag.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const agidata::LogicCommand* command =
            c.test ? agidata::find_logic_test(c.name) : agidata::find_logic_action(c.name);
        // Must be an ASSERT, since the lines below dereference the pointer.
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->opcode, c.opcode);
        EXPECT_EQ(kinds_of(*command), c.kinds);
        EXPECT_EQ(command->message_argument, c.message_argument);
        EXPECT_EQ(command->message_via_variable, c.via_variable);
        EXPECT_FALSE(command->variable_length);
    }
}

TEST(LogicCommands, SaidIsTheOnlyVariableLengthCommandAndUnknownNamesFindNothing) {
    const agidata::LogicCommand* said = agidata::find_logic_test("said");
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->opcode, agidata::kLogicSaid);
    EXPECT_TRUE(said->variable_length);
    // Opcodes count from 0, so 0xB7 actions end at 0xB6 (adj.ego.move.to.x.y) and 0x14 tests end
    // at 0x13 (in.motion.using.mouse).
    EXPECT_EQ(agidata::logic_actions().size(), 0xB7u);
    EXPECT_EQ(agidata::logic_tests().size(), 0x14u);
    for (const agidata::LogicCommand& action : agidata::logic_actions()) {
        EXPECT_FALSE(action.variable_length) << action.name;
    }
    EXPECT_EQ(agidata::find_logic_test(""), nullptr);  // test 0 has no name
    // Actions and tests are searched separately, and letter case counts.
    EXPECT_EQ(agidata::find_logic_action("said"), nullptr);
    EXPECT_EQ(agidata::find_logic_test("print"), nullptr);
    EXPECT_EQ(agidata::find_logic_action("Print"), nullptr);
}

}  // namespace
