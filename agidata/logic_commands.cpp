#include "agidata/logic_commands.h"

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

const LogicCommand* find_by_name(std::span<const LogicCommand> commands, std::string_view name) {
    if (name.empty()) return nullptr;
    for (const LogicCommand& command : commands) {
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
    return find_by_name(kActions, name);
}

const LogicCommand* find_logic_test(std::string_view name) {
    return find_by_name(kTests, name);
}

}  // namespace agidata
