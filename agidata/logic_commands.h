#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "agidata/resource_kind.h"

namespace agidata {

// What one argument byte of a logic command stands for; the source letters are v f m o i s w c.
enum class ArgumentKind : std::uint8_t {
    number,
    variable,
    flag,
    message,
    object,  // a screen object (oN)
    item,    // an inventory item (iN)
    string,
    word,  // a word number of the player's input (wN)
    controller,
};

inline constexpr std::size_t kMaxArguments = 7;

// One action or test command, as the interpreter reads its bytes.
struct LogicCommand {
    std::string_view name;  // as the logic language writes it: "set.cursor.char"
    std::uint8_t opcode;
    std::uint8_t argument_count;  // argument bytes after the opcode
    bool variable_length;         // said: a count byte, then that many 16-bit word groups
    std::array<ArgumentKind, kMaxArguments> kinds;
    // The argument (from 1) that holds a message number, or a variable holding one; 0: none.
    std::uint8_t message_argument;
    bool message_via_variable;
    // The number argument (from 1) that names a resource of `resource_kind`; 0: none.
    std::uint8_t resource_argument;
    ResourceKind resource_kind;
    // How source writes the command where not as a call ("A += B", "*A = B", "A++"; a test
    // as "A == B|A != B", after | negated); empty: as a call.
    std::string_view source_form;
};

// Bytes of the code that are not commands.
inline constexpr std::uint8_t kLogicOr = 0xFC;
inline constexpr std::uint8_t kLogicNot = 0xFD;
inline constexpr std::uint8_t kLogicGoto = 0xFE;
inline constexpr std::uint8_t kLogicIf = 0xFF;
inline constexpr std::uint8_t kLogicSaid = 0x0E;
inline constexpr std::uint8_t kLogicReturn = 0x00;

// Every action, indexed by opcode (0x00 return to 0xB6).
std::span<const LogicCommand> logic_actions();
// Every test, indexed by opcode (0x01-0x13; entry 0x00 has no name and stands for no test).
std::span<const LogicCommand> logic_tests();

// The action or test of that name (exact, as the language writes it), or nullptr.
const LogicCommand* find_logic_action(std::string_view name);
const LogicCommand* find_logic_test(std::string_view name);

}  // namespace agidata
