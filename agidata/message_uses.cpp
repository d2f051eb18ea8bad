#include "agidata/message_uses.h"

#include <optional>
#include <string_view>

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
    if (action.message_argument == 0 || action.message_via_variable) return std::nullopt;
    for (std::size_t i = 0; i < kMessageCommandCount; ++i) {
        if (kMessageCommandNames[i] == action.name) return static_cast<MessageCommand>(i);
    }
    return std::nullopt;
}

MessageUses stopped(MessageUses& uses) {
    uses.walked_whole = false;
    return uses;
}

}  // namespace

const char* message_command_name(MessageCommand command) {
    const auto index = static_cast<std::size_t>(command);
    return index < kMessageCommandCount ? kMessageCommandNames[index].data() : "";
}

MessageUses find_message_uses(std::span<const std::uint8_t> code) {
    MessageUses uses;
    std::size_t at = 0;
    // Skips `count` bytes; false when fewer are left.
    const auto skip = [&](std::size_t count) {
        if (code.size() - at < count) return false;
        at += count;
        return true;
    };
    const std::span<const LogicCommand> actions = logic_actions();
    const std::span<const LogicCommand> tests = logic_tests();
    while (at < code.size()) {
        const std::uint8_t opcode = code[at++];
        if (opcode == kLogicGoto) {
            if (!skip(2)) return stopped(uses);
        } else if (opcode == kLogicIf) {
            bool closed = false;
            while (!closed && at < code.size()) {
                const std::uint8_t test = code[at++];
                if (test == kLogicIf) {
                    closed = true;
                } else if (test == kLogicOr || test == kLogicNot) {
                    continue;
                } else if (test == kLogicSaid) {
                    if (at >= code.size() || !skip(1 + 2 * std::size_t{code[at]})) break;
                } else if (test >= tests.size() || !skip(tests[test].argument_count)) {
                    break;
                }
            }
            if (!closed || !skip(2)) return stopped(uses);
        } else if (opcode < actions.size()) {
            const std::size_t start = at;
            const LogicCommand& action = actions[opcode];
            if (!skip(action.argument_count)) return stopped(uses);
            if (const std::optional<MessageCommand> command = message_command_of(action)) {
                const std::uint8_t number = code[start + action.message_argument - 1];
                uses.commands[number] |=
                    static_cast<std::uint16_t>(1u << static_cast<unsigned>(*command));
            }
        } else {
            return stopped(uses);
        }
    }
    return uses;
}

}  // namespace agidata
