/*
 * Scans a logic's code for message numbers given directly as arguments and records which commands
 * use each one. walk_logic_code splits the code into instructions, message_command_of picks out
 * the actions concerned by name, and find_message_uses sets a bit per command in that message's
 * entry.
 */
#include "agidata/message_uses.h"

#include <optional>
#include <string_view>

#include "agidata/logic_code.h"
#include "agidata/logic_commands.h"

namespace agidata {

namespace {

// The commands that take a message, named as the command table names them, in the order of
// MessageCommand.
constexpr std::string_view kMessageCommandNames[kMessageCommandCount] = {
    "print",       "display", "set.cursor.char", "set.string", "get.string",    "get.num",
    "set.game.id", "log",     "print.at",        "set.menu",   "set.menu.item",
};

// The MessageCommand of an action that names a message directly, or nothing.
std::optional<MessageCommand> message_command_of(const LogicCommand& action) {
    // message_argument counts from 1, so 0 means the action takes no message; a message named
    // through a variable has no fixed number to record.
    if (action.message_argument == 0 || action.message_via_variable) return std::nullopt;
    for (std::size_t i = 0; i < kMessageCommandCount; ++i) {
        if (kMessageCommandNames[i] == action.name) return static_cast<MessageCommand>(i);
    }
    return std::nullopt;
}

}  // namespace

const char* message_command_name(MessageCommand command) {
    const auto index = static_cast<std::size_t>(command);
    // data() ends in a null because the views are made from string literals.
    return index < kMessageCommandCount ? kMessageCommandNames[index].data() : "";
}

MessageUses find_message_uses(std::span<const std::uint8_t> code) {
    MessageUses uses;
    const LogicCodeWalk walk = walk_logic_code(code);
    uses.walked_whole = walk.stop == CodeStop::none;
    const std::span<const LogicCommand> actions = logic_actions();
    for (const LogicInstruction& instruction : walk.instructions) {
        if (instruction.kind != LogicInstruction::Kind::action) continue;
        const LogicCommand& action = actions[instruction.opcode];
        if (const std::optional<MessageCommand> command = message_command_of(action)) {
            // With message_argument 2 and arguments at offset 10, the number is code[11].
            const std::uint8_t number = code[instruction.arguments + action.message_argument - 1];
            // set.menu has index 9 and sets 0x200; or-ing keeps the bits of earlier uses.
            uses.commands[number] |=
                static_cast<std::uint16_t>(1u << static_cast<unsigned>(*command));
        }
    }
    return uses;
}

}  // namespace agidata
