/*
 * Runs find_message_uses over short bytecode sequences and compares the message numbers it
 * reports, and the commands that use each one, with a table. The result holds one bit mask per
 * message, which uses_of turns into a map of command names so that a failure prints readably. Each
 * case also checks walked_whole, which is false when the walk meets an unknown byte or arguments
 * cut short; uses found before that point are still expected.
 */
#include "agidata/message_uses.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using agidata::MessageCommand;

// message number -> the names of the commands that use it
std::map<unsigned, std::vector<std::string>> uses_of(const agidata::MessageUses& uses) {
    std::map<unsigned, std::vector<std::string>> named;
    for (unsigned k = 0; k < uses.commands.size(); ++k) {
        for (unsigned c = 0; c < agidata::kMessageCommandCount; ++c) {
            // Bit c of a message's mask stands for command c; the shift binds tighter than &, so
            // this tests that single bit. A message with an empty mask gets no key, which lets {}
            // in the table mean no uses at all.
            if (uses.commands[k] >> c & 1) {
                named[k].push_back(agidata::message_command_name(static_cast<MessageCommand>(c)));
            }
        }
    }
    return named;
}

// Expected names go in the order of the command bits, not of the code: the bytes of the second
// case end with print (0x65), yet its list begins with it.
TEST(MessageUses, EachCommandItsMessageArgument) {
    const struct {
        const char* what;
        Bytes code;
        std::map<unsigned, std::vector<std::string>> uses;
        bool whole;
    } cases[] = {
        // The format notes' L3: if (said(12)) { print(1) } display(1, 2, 2) return
        {"L3",
         {0xff, 0x0e, 0x01, 0x0c, 0x00, 0xff, 0x02, 0x00, 0x65, 0x01, 0x67, 0x01, 0x02, 0x02, 0x00},
         {{1, {"print"}}, {2, {"display"}}},
         true},
        {"one message, several commands",
         {0x72, 0x03, 0x07, 0x6c, 0x07, 0x8f, 0x07, 0x65, 0x07},
         {{7, {"print", "set.cursor.char", "set.string", "set.game.id"}}},
         true},
        {"prompts, log, print.at, menus",
         {0x73, 0x01, 0x04, 0x00, 0x00, 0x20, 0x76, 0x05, 0x10, 0x90, 0x06,
          0x97, 0x08, 0x01, 0x02, 0x1e, 0x9c, 0x09, 0x9d, 0x0a, 0x01},
         {{4, {"get.string"}},
          {5, {"get.num"}},
          {6, {"log"}},
          {8, {"print.at"}},
          {9, {"set.menu"}},
          {10, {"set.menu.item"}}},
         true},
        // print.v, display.v and print.at.v name variables; clear.lines' third argument is a
        // colour; gotos and or/not markers carry no message.
        {"variables and look-alikes",
         {0x66, 0x05, 0x68, 0x01, 0x02, 0x03, 0x98, 0x01, 0x02, 0x03, 0x04, 0x69, 0x00, 0x18, 0x65,
          0xfe, 0x65, 0x01, 0xff, 0xfd, 0x07, 0x65, 0xfc, 0x01, 0x65, 0x01, 0xfc, 0xff, 0x00, 0x00},
         {},
         true},
        {"said with three groups, then print",
         {0xff, 0x0e, 0x03, 0x65, 0x00, 0x65, 0x00, 0x65, 0x00, 0xff, 0x02, 0x00, 0x65, 0x02},
         {{2, {"print"}}},
         true},
        {"an opcode no command has", {0x65, 0x01, 0xc8, 0x65, 0x02}, {{1, {"print"}}}, false},
        {"an unknown test", {0xff, 0x30, 0xff, 0x00, 0x00, 0x65, 0x02}, {}, false},
        {"arguments cut by the end", {0x65, 0x01, 0x67, 0x01, 0x02}, {{1, {"print"}}}, false},
        {"a condition cut by the end", {0xff, 0x07, 0x01}, {}, false},
        {"a goto cut by the end", {0xfe, 0x01}, {}, false},
    };
    for (const auto& c : cases) {
        const agidata::MessageUses uses = agidata::find_message_uses(c.code);
        EXPECT_EQ(uses_of(uses), c.uses) << c.what;
        EXPECT_EQ(uses.walked_whole, c.whole) << c.what;
    }
}

}  // namespace
