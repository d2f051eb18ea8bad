#include "agidata/logic_commands.h"

#include <array>
#include <cstdint>

namespace agidata {

namespace {

#include "logic_commands_table.inc"

// Every row's opcode is its index, so that a table lookup by opcode needs no search.
constexpr bool indexed_by_opcode(std::span<const LogicCommand> commands) {
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].opcode != i) return false;
    }
    return true;
}
static_assert(indexed_by_opcode(kActions) && std::size(kActions) == 0xB7);
static_assert(indexed_by_opcode(kTests) && std::size(kTests) == 0x14);

// The commands by name, for the compiler that looks up every command it reads: an open
// addressing table made when the program is compiled, each slot holding an opcode + 1 (0: empty).
template <std::size_t Slots>
using NameSlots = std::array<std::uint8_t, Slots>;

// The length and four of the name's bytes, mixed: enough to tell the commands apart in a table
// of twice their count, and cheaper than hashing every byte of every name the compiler reads.
constexpr std::uint32_t name_hash(std::string_view name) {
    if (name.empty()) return 0;
    const auto byte = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(name[at]));
    };
    const std::size_t n = name.size();
    const std::uint32_t hash = static_cast<std::uint32_t>(n) * 0x9E3779B1u ^ byte(0) * 0x85EBCA77u ^
                               byte(n - 1) * 0xC2B2AE3Du ^ byte(n / 2) * 0x27D4EB2Fu ^
                               byte(n / 3) * 0x165667B1u;
    return hash ^ (hash >> 15);
}

template <std::size_t Slots>
constexpr NameSlots<Slots> name_slots(std::span<const LogicCommand> commands) {
    static_assert((Slots & (Slots - 1)) == 0);
    NameSlots<Slots> slots{};
    for (const LogicCommand& command : commands) {
        if (command.name.empty()) continue;
        std::size_t at = name_hash(command.name) & (Slots - 1);
        while (slots[at] != 0) at = (at + 1) & (Slots - 1);
        slots[at] = static_cast<std::uint8_t>(command.opcode + 1);
    }
    return slots;
}

// Slots at least twice the commands, so that a probe ends after a step or two.
constexpr NameSlots<512> kActionSlots = name_slots<512>(kActions);
constexpr NameSlots<64> kTestSlots = name_slots<64>(kTests);
static_assert(std::size(kActions) * 2 <= 512 && std::size(kTests) * 2 <= 64);

template <std::size_t Slots>
const LogicCommand* find_by_name(std::span<const LogicCommand> commands,
                                 const NameSlots<Slots>& slots, std::string_view name) {
    for (std::size_t at = name_hash(name) & (Slots - 1); slots[at] != 0;
         at = (at + 1) & (Slots - 1)) {
        const LogicCommand& command = commands[slots[at] - 1];
        if (command.name == name) return &command;
    }
    return nullptr;
}

}  // namespace

std::span<const LogicCommand> logic_actions() {
    return kActions;
}

std::span<const LogicCommand> logic_tests() {
    return kTests;
}

const LogicCommand* find_logic_action(std::string_view name) {
    return find_by_name(kActions, kActionSlots, name);
}

const LogicCommand* find_logic_test(std::string_view name) {
    return find_by_name(kTests, kTestSlots, name);
}

}  // namespace agidata
