#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The message section that follows a logic's code: a count n, an end offset E and n pointers
// (all counted from the byte after the count), then the zero-terminated texts. The texts may be
// stored XORed with a repeated key ("encrypted") or as they are ("plain"): AGI v2 and AGI v3
// logics stored without compression carry them encrypted, AGI v3 logics stored LZW-compressed
// carry them plain. Every function here reads only inside the span it is given.

namespace agidata {

// The key that encrypted texts are XORed with, byte 0 at the first byte after the pointers.
inline constexpr std::uint8_t kMessageKey[] = {'A', 'v', 'i', 's', ' ', 'D',
                                               'u', 'r', 'g', 'a', 'n'};

// The most bytes a logic may hold: a volume record's length is 16 bits.
inline constexpr std::size_t kLargestLogic = 65535;

// Where the parts of a logic's message section lie, as offsets into the logic.
struct MessageSectionLayout {
    std::size_t section = 0;     // M: the count byte, just past the code
    std::size_t count = 0;       // n
    std::size_t end_offset = 0;  // E, counted from M + 1
    std::size_t text_start = 0;  // M + 3 + 2n: the first byte of the text area
    // One past the last byte of the text area (M + 1 + E), or text_start when the area is empty;
    // never past the end of the logic.
    std::size_t text_end = 0;
};

// Finds the section's parts. Nothing, with `error` saying why, when the code length, the count,
// E or the pointer table do not fit in the logic, or E ends the area before the pointers do.
std::optional<MessageSectionLayout> message_section_layout(std::span<const std::uint8_t> logic,
                                                           std::string& error);

enum class MessageForm {
    NoText,     // nothing in the text area: there is nothing to encrypt
    Encrypted,  // every terminator reads 00 once decrypted
    Plain,      // every terminator reads 00 as it stands
    Unknown,    // both readings or neither fit, or the section cannot be found
};

// Tells the form of the text area by its terminators: the byte before each message that starts
// inside the area, and the area's last byte, must read 00 in exactly one of the two readings.
MessageForm detect_message_form(std::span<const std::uint8_t> logic);

// XORs the text area with the key, turning encrypted texts plain and plain ones encrypted; every
// other byte stays as it is. Does nothing where the section cannot be found.
void toggle_message_encryption(std::span<std::uint8_t> logic);

// A logic's messages as the interpreter sees them.
struct LogicMessages {
    // The code and its length field: every byte before the section, kept as it is.
    std::vector<std::uint8_t> code;
    // texts[k - 1] is message k; nothing where its pointer is 0 (an absent message, which is
    // not the same as an empty one). The bytes are the game's, in its code page, without the 00.
    std::vector<std::optional<std::string>> texts;
    // Bytes past the end of the text area, which no message reaches; kept after the new area.
    std::vector<std::uint8_t> trailing;
};

// Reads the messages of `logic`, decrypting them when `encrypted`. Nothing, with `error` saying
// what is wrong, when the section cannot be found or a pointer leads outside the text area or
// to a text without its 00 inside it.
std::optional<LogicMessages> read_logic_messages(std::span<const std::uint8_t> logic,
                                                 bool encrypted, std::string& error);

// Writes the logic back: the code, the count, E, the pointers, each present text in number
// order followed by 00, then the trailing bytes; the text area encrypted when `encrypted`. A
// logic read by read_logic_messages whose texts lay in number order without gaps comes back
// byte for byte. Nothing, with `error` saying why, for more than 255 messages, a text holding a
// 00 byte, or a logic that would pass kLargestLogic bytes.
std::optional<std::vector<std::uint8_t>> write_logic_messages(const LogicMessages& messages,
                                                              bool encrypted, std::string& error);

// Where `logic` first differs from what write_logic_messages would write for `messages`, which
// read_logic_messages read from it (in either form): nothing when it would come back byte for
// byte, and the section's offset where writing them would be refused. The same answer as
// comparing against the written bytes, but from the end offset and the pointers alone: with
// those as written, every text and the trailing bytes lie where writing puts them.
std::optional<std::size_t> first_difference_from_written(std::span<const std::uint8_t> logic,
                                                         const LogicMessages& messages);

}  // namespace agidata
