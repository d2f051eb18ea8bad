#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// A logic's code walked straight through into instructions: actions with their argument bytes,
// conditions with their test items, jumps with their targets. The one reader of logic code that
// the message uses and the decompiler share. Offsets count from the first code byte (the byte
// after the 2-byte code length).

namespace agidata {

// One byte-level item of a condition, between its opening and closing FF.
struct ConditionItem {
    enum class Kind : std::uint8_t {
        test,      // a test opcode and its arguments
        negation,  // FD: the next test is negated
        or_mark,   // FC: opens or closes an or-group
    };
    Kind kind = Kind::test;
    std::uint8_t opcode = 0;     // the test's opcode (tests only)
    std::size_t offset = 0;      // of the item's first byte
    std::size_t arguments = 0;   // of the first argument byte (said: the byte after the count)
    std::size_t word_count = 0;  // said: the number of 16-bit word groups
};

struct LogicInstruction {
    enum class Kind : std::uint8_t {
        action,     // an action opcode and its fixed argument bytes
        condition,  // FF, test items, FF, a 16-bit displacement to the false target
        jump,       // FE and a 16-bit displacement (else or goto)
    };
    Kind kind = Kind::action;
    std::uint8_t opcode = 0;    // the action's opcode; FF or FE otherwise
    std::size_t offset = 0;     // of the first byte
    std::size_t end = 0;        // one past the last byte
    std::size_t arguments = 0;  // actions: the first argument byte
    // Conditions: the items at items[first_item, first_item + item_count) of the walk.
    std::size_t first_item = 0;
    std::size_t item_count = 0;
    // Conditions and jumps: `end` + the signed displacement. It may lie before the code or past
    // its end: the walk does not judge targets.
    std::int64_t target = 0;
};

// Why a walk stopped before the end of the code.
enum class CodeStop : std::uint8_t {
    none,            // every byte was walked
    unknown_action,  // a byte 0xB7-0xFD where an action starts
    unknown_test,    // a byte that is no test where a test starts (0, or 0x14-0xFB)
    cut,             // the last instruction runs past the end of the code
};

struct LogicCodeWalk {
    std::vector<LogicInstruction> instructions;  // the whole ones, in code order
    std::vector<ConditionItem> items;            // the test items of every condition, in order
    CodeStop stop = CodeStop::none;
    std::size_t stop_offset = 0;  // the opcode or test byte the walk stopped at
};

// Walks `code` (the bytes after the length field, up to the message section). Never reads
// outside `code`; an instruction it could not read whole is left out and ends the walk.
LogicCodeWalk walk_logic_code(std::span<const std::uint8_t> code);

// The signed 16-bit displacement that ends a condition or jump, as the interpreter adds it.
constexpr std::int64_t displacement(std::uint8_t low, std::uint8_t high) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

}  // namespace agidata
