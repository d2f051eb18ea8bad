#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace agidata {

// The action commands that take a message number as an argument.
enum class MessageCommand : std::uint8_t {
    print,
    display,
    set_cursor_char,
    set_string,
    get_string,
    get_num,
    set_game_id,
    log,
    print_at,
    set_menu,
    set_menu_item,
};
inline constexpr std::size_t kMessageCommandCount = 11;

// The command's name as the logic language writes it ("set.cursor.char").
const char* message_command_name(MessageCommand command);

// Which commands name each message directly, as bits 1 << MessageCommand, by message number
// (index 0 unused: no message has number 0).
struct MessageUses {
    std::array<std::uint16_t, 256> commands{};
    // False when the walk met an opcode no command has or an argument cut by the end of the
    // code: what lies after that point was not looked at.
    bool walked_whole = true;
};

// Walks the code bytes of a logic (`code`: the bytes after the 2-byte length, up to the
// message section) command by command and notes every message argument. Never reads outside
// `code`.
MessageUses find_message_uses(std::span<const std::uint8_t> code);

}  // namespace agidata
