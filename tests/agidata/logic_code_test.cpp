/*
 * Runs the logic code walker over small byte sequences and compares the result as one line of
 * text. describe() turns the walk's instructions, condition items and early stop into that text,
 * so a single string comparison covers kinds, spans, targets and order together. The table goes
 * from well-formed code to unknown opcodes and to instructions cut at different places.
 */
#include "agidata/logic_code.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using agidata::CodeStop;
using agidata::ConditionItem;
using agidata::LogicInstruction;

// The walk written as text: "a65@0-2" an action, "if@2-12>20[t0E:2 ! t07 | t01 |]" a condition
// with its items (t: test with its opcode and, for said, its word count; !: not; |: or mark)
// and false target, "j@12-15>7" a jump; then "stop:<why>@<offset>" when it stopped early.
std::string describe(const Bytes& code) {
    const agidata::LogicCodeWalk walk = agidata::walk_logic_code(code);
    std::string text;
    char hex[8];
    for (const LogicInstruction& instruction : walk.instructions) {
        std::string span = "@";
        span += std::to_string(instruction.offset);
        span += '-';
        span += std::to_string(instruction.end);
        switch (instruction.kind) {
            case LogicInstruction::Kind::action:
                std::snprintf(hex, sizeof hex, "%02X", instruction.opcode);
                text += std::string("a") + hex + span + " ";
                break;
            case LogicInstruction::Kind::jump:
                text += 'j';
                text += span;
                text += '>';
                text += std::to_string(instruction.target);
                text += ' ';
                break;
            case LogicInstruction::Kind::condition:
                text += "if";
                text += span;
                text += '>';
                text += std::to_string(instruction.target);
                text += '[';
                // Items of all conditions lie in one list, walk.items; an instruction holds only
                // its start index and count there. A condition with no items prints as "[]".
                for (std::size_t i = 0; i < instruction.item_count; ++i) {
                    const ConditionItem& item = walk.items[instruction.first_item + i];
                    if (i > 0) text += " ";
                    if (item.kind == ConditionItem::Kind::negation) text += "!";
                    if (item.kind == ConditionItem::Kind::or_mark) text += "|";
                    if (item.kind != ConditionItem::Kind::test) continue;
                    std::snprintf(hex, sizeof hex, "%02X", item.opcode);
                    text += std::string("t") + hex;
                    if (item.opcode == 0x0E) {
                        text += ':';
                        text += std::to_string(item.word_count);
                    }
                }
                text += "] ";
                break;
        }
    }
    // Indexed by the numeric value of CodeStop, so the order here must follow the enum: a
    // reordered or added value needs the same change in this array.
    const char* why[] = {"", "unknown action", "unknown test", "cut"};
    if (walk.stop != CodeStop::none) {
        text += std::string("stop:") + why[static_cast<int>(walk.stop)] + "@" +
                std::to_string(walk.stop_offset);
    }
    return text;
}

TEST(LogicCode, WalksInstructionsItemsAndTargets) {
    const struct {
        const char* what;
        Bytes code;
        const char* walk;
    } cases[] = {
        {"the format notes' L3",
         {0xff, 0x0e, 0x01, 0x0c, 0x00, 0xff, 0x02, 0x00, 0x65, 0x01, 0x67, 0x01, 0x02, 0x02, 0x00},
         "if@0-8>10[t0E:1] a65@8-10 a67@10-14 a00@14-15 "},
        {"or-group, not, backward goto",
         {0xff, 0xfc, 0x03, 0x3e, 0xaf, 0xfc, 0xfc, 0xfd, 0x01, 0x50, 0x2e, 0xfc, 0xff, 0x00, 0x00,
          0xfe, 0xee, 0xff},
         "if@0-15>15[| t03 | | ! t01 |] j@15-18>0 "},
        {"jumps are not judged", {0xfe, 0x00, 0x80, 0xfe, 0xff, 0x7f}, "j@0-3>-32765 j@3-6>32773 "},
        {"said with no words, then an empty condition",
         {0xff, 0x0e, 0x00, 0xff, 0x00, 0x00, 0xff, 0xff, 0x01, 0x00},
         "if@0-6>6[t0E:0] if@6-10>11[] "},
        {"unknown action", {0x0c, 0x05, 0xb7, 0x00}, "a0C@0-2 stop:unknown action@2"},
        {"or mark where an action starts", {0xfc}, "stop:unknown action@0"},
        {"test 0", {0x00, 0xff, 0x00, 0xff, 0x00, 0x00}, "a00@0-1 stop:unknown test@2"},
        {"test past the table", {0xff, 0xfd, 0x14, 0xff, 0x00, 0x00}, "stop:unknown test@2"},
        {"action cut", {0x00, 0x03, 0x01}, "a00@0-1 stop:cut@1"},
        {"said words cut", {0xff, 0x0e, 0x02, 0x01, 0x00, 0x02}, "stop:cut@0"},
        {"condition never closed", {0xff, 0x07, 0x01}, "stop:cut@0"},
        {"displacement cut", {0xff, 0x07, 0x01, 0xff, 0x00}, "stop:cut@0"},
        {"jump cut", {0xfe, 0x00}, "stop:cut@0"},
        {"empty code", {}, ""},
    };
    // Targets are the instruction's end plus a signed 16-bit displacement, low byte first. In L3
    // the condition ends at 8 and 02 00 leads to 10; the backward goto ends at 18 and EE FF is
    // -18, so it leads to 0. Targets outside the code are reported as they come. An unknown test
    // stops at the test's own offset, but a cut stops at the start of the instruction, which is
    // then not listed; instructions before it stay in the walk.
    for (const auto& c : cases) {
        EXPECT_EQ(describe(c.code), c.walk) << c.what;
    }
}

}  // namespace
