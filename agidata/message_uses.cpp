#include "agidata/message_uses.h"

namespace agidata {

namespace {

// Argument bytes of each action command, by opcode (0-182), as the interpreter reads them.
constexpr std::uint8_t kActionArgumentCounts[] = {
    0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1,
    1, 1, 1, 0, 1, 1, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 3, 1, 1, 1, 2, 1, 2, 2, 1, 1, 2, 2, 5, 5, 3, 1, 1, 2, 2, 1, 1, 4, 0, 1,
    1, 1, 2, 2, 2, 1, 2, 0, 1, 1, 3, 3, 3, 0, 0, 1, 2, 1, 3, 0, 0, 2, 5, 2, 1, 2, 0, 0, 3, 7, 7,
    0, 0, 0, 0, 0, 1, 3, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 3, 3, 0, 3, 4, 4, 1, 5,
    2, 1, 2, 0, 1, 1, 0, 1, 0, 0, 2, 2, 2, 2, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 4, 2, 0, 0,
};

// Argument bytes of each test command, by opcode (0-19); said (14) has a count byte and that
// many 16-bit word groups instead.
constexpr std::uint8_t kTestArgumentCounts[] = {
    0, 2, 2, 2, 2, 2, 2, 1, 1, 1, 2, 5, 1, 0, 0, 2, 5, 5, 5, 0,
};

constexpr std::uint8_t kSaid = 14;
constexpr std::uint8_t kOr = 0xFC;
constexpr std::uint8_t kNot = 0xFD;
constexpr std::uint8_t kGoto = 0xFE;
constexpr std::uint8_t kCondition = 0xFF;

// The commands that take a message, with the argument (1-based) that holds it.
struct MessageArgument {
    std::uint8_t opcode;
    std::uint8_t argument;
    MessageCommand command;
    const char* name;
};
constexpr MessageArgument kMessageArguments[] = {
    {101, 1, MessageCommand::print, "print"},
    {103, 3, MessageCommand::display, "display"},
    {108, 1, MessageCommand::set_cursor_char, "set.cursor.char"},
    {114, 2, MessageCommand::set_string, "set.string"},
    {115, 2, MessageCommand::get_string, "get.string"},
    {118, 1, MessageCommand::get_num, "get.num"},
    {143, 1, MessageCommand::set_game_id, "set.game.id"},
    {144, 1, MessageCommand::log, "log"},
    {151, 1, MessageCommand::print_at, "print.at"},
    {156, 1, MessageCommand::set_menu, "set.menu"},
    {157, 1, MessageCommand::set_menu_item, "set.menu.item"},
};

MessageUses stopped(MessageUses& uses) {
    uses.walked_whole = false;
    return uses;
}

}  // namespace

const char* message_command_name(MessageCommand command) {
    for (const MessageArgument& m : kMessageArguments) {
        if (m.command == command) return m.name;
    }
    return "";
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
    while (at < code.size()) {
        const std::uint8_t opcode = code[at++];
        if (opcode == kGoto) {
            if (!skip(2)) return stopped(uses);
        } else if (opcode == kCondition) {
            bool closed = false;
            while (!closed && at < code.size()) {
                const std::uint8_t test = code[at++];
                if (test == kCondition) {
                    closed = true;
                } else if (test == kOr || test == kNot) {
                    continue;
                } else if (test == kSaid) {
                    if (at >= code.size() || !skip(1 + 2 * std::size_t{code[at]})) break;
                } else if (test >= sizeof kTestArgumentCounts || !skip(kTestArgumentCounts[test])) {
                    break;
                }
            }
            if (!closed || !skip(2)) return stopped(uses);
        } else if (opcode < sizeof kActionArgumentCounts) {
            const std::size_t start = at;
            if (!skip(kActionArgumentCounts[opcode])) return stopped(uses);
            for (const MessageArgument& m : kMessageArguments) {
                if (m.opcode == opcode) {
                    const std::uint8_t number = code[start + m.argument - 1];
                    uses.commands[number] |=
                        static_cast<std::uint16_t>(1u << static_cast<unsigned>(m.command));
                }
            }
        } else {
            return stopped(uses);
        }
    }
    return uses;
}

}  // namespace agidata
