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

// Each kind of argument once: the type's name in logic_commands.tsv, the letter source writes
// before its number (none for a number), and how a message names it. Indexed by the kind.
struct ArgumentKindInfo {
    ArgumentKind kind;
    std::string_view name;
    char letter;
    std::string_view description;
};
inline constexpr ArgumentKindInfo kArgumentKinds[] = {
    {ArgumentKind::number, "Number", 0, "a number"},
    {ArgumentKind::variable, "Variable", 'v', "a variable (vN)"},
    {ArgumentKind::flag, "Flag", 'f', "a flag (fN)"},
    {ArgumentKind::message, "Message", 'm', "a message (mN or a text)"},
    {ArgumentKind::object, "Object", 'o', "a screen object (oN)"},
    {ArgumentKind::item, "Item", 'i', "an inventory item (iN or its name)"},
    {ArgumentKind::string, "String", 's', "a string (sN)"},
    {ArgumentKind::word, "Word", 'w', "a word number (wN)"},
    {ArgumentKind::controller, "CtrlCode", 'c', "a controller (cN)"},
};

constexpr const ArgumentKindInfo& argument_kind(ArgumentKind kind) {
    return kArgumentKinds[static_cast<std::size_t>(kind)];
}

constexpr bool indexed_by_kind() {
    for (std::size_t i = 0; i < std::size(kArgumentKinds); ++i) {
        if (static_cast<std::size_t>(kArgumentKinds[i].kind) != i) return false;
    }
    return true;
}
static_assert(indexed_by_kind());

// For each byte, the index in kArgumentKinds of the kind written with that letter, or -1: read
// for every name the compiler sees, so a lookup, not a search.
inline constexpr std::array<std::int8_t, 256> kArgumentKindOfLetter = [] {
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (std::size_t i = 0; i < std::size(kArgumentKinds); ++i) {
        if (kArgumentKinds[i].letter != 0) {
            table[static_cast<unsigned char>(kArgumentKinds[i].letter)] =
                static_cast<std::int8_t>(i);
        }
    }
    return table;
}();

// The kind source writes with `letter` (lower case), or nullptr.
constexpr const ArgumentKindInfo* argument_kind_of_letter(char letter) {
    const std::int8_t index = kArgumentKindOfLetter[static_cast<unsigned char>(letter)];
    return index < 0 ? nullptr : &kArgumentKinds[index];
}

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
