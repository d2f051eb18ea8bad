/*
 * Reads and writes the message section that follows a logic's code, whose texts may be XORed with
 * a repeating key. message_section_layout checks the bounds and works out where the parts lie;
 * detection, toggling and reading start from it, while writing computes the same positions from
 * the texts it is given. Reading splits a logic into code, texts and trailing bytes, and writing
 * joins them again with the texts packed in message order. When either fails it returns nothing
 * and leaves the reason in `error`.
 */
#include "agidata/logic_messages.h"

#include <algorithm>

#include "agidata/bytes.h"

namespace agidata {

namespace {

constexpr std::size_t kKeyLength = std::size(kMessageKey);

// The byte of the key that the text area's byte at `position` is XORed with.
std::uint8_t key_at(const MessageSectionLayout& layout, std::size_t position) {
    // The key's phase counts from the start of the text area, not of a message, so the same text
    // encrypts differently at another place. `position` must not lie before text_start.
    return kMessageKey[(position - layout.text_start) % kKeyLength];
}

// XORs a whole text area (`size` bytes from its start) with the key, repeated.
template <class Byte>
void xor_with_key(Byte* area, std::size_t size) {
    // Whole turns of the key first, in a loop of fixed length the compiler unrolls; then the rest.
    std::size_t at = 0;
    for (; size - at >= kKeyLength; at += kKeyLength) {
        for (std::size_t k = 0; k < kKeyLength; ++k) {
            area[at + k] = static_cast<Byte>(area[at + k] ^ kMessageKey[k]);
        }
    }
    // `at` is now a multiple of the key length, so the key starts again from its byte 0.
    for (std::size_t k = 0; at < size; ++k, ++at) {
        area[at] = static_cast<Byte>(area[at] ^ kMessageKey[k]);
    }
}

// Where message k's text starts (k counted from 0), or nothing for an absent message.
std::optional<std::size_t> text_position(std::span<const std::uint8_t> logic,
                                         const MessageSectionLayout& layout, std::size_t k) {
    // The pointers follow the count byte and the 16-bit end offset, hence the 3. Their values
    // count from the byte after the count: with the section at 10, a pointer of 8 gives position
    // 19. The result is not checked against the text area; callers do that.
    std::uint16_t pointer = u16le(logic.data() + layout.section + 3 + 2 * k);
    if (pointer == 0) return std::nullopt;
    return layout.section + 1 + pointer;
}

}  // namespace

std::optional<MessageSectionLayout> message_section_layout(std::span<const std::uint8_t> logic,
                                                           std::string& error) {
    std::optional<std::uint16_t> code_length = u16le_at(logic, 0);
    if (!code_length) {
        error = "shorter than its code length field";
        return std::nullopt;
    }
    MessageSectionLayout layout;
    // The length field does not count its own two bytes, so the section starts 2 bytes after the
    // length it gives.
    layout.section = std::size_t{*code_length} + 2;
    // Each size test comes before the reads that depend on it: first the three fixed bytes, then
    // the pointer table, whose length is known once the count is read.
    if (logic.size() < layout.section + 3) {
        error = "its code length leaves no room for the message count and end offset";
        return std::nullopt;
    }
    layout.count = logic[layout.section];
    layout.end_offset = u16le(logic.data() + layout.section + 1);
    layout.text_start = layout.section + 3 + 2 * layout.count;
    if (logic.size() < layout.text_start) {
        error = "its message pointers run past the end of the logic";
        return std::nullopt;
    }
    if (layout.count == 0) {
        // Without messages the interpreter reads no text: whatever E says, the area is empty and
        // the bytes after the section belong to no message.
        layout.text_end = layout.text_start;
        return layout;
    }
    std::size_t area_end = layout.section + 1 + layout.end_offset;
    if (area_end > logic.size()) {
        error = "its message end offset points past the end of the logic";
        return std::nullopt;
    }
    // An end equal to text_start passes and gives an empty text area; a smaller one would make the
    // area's size wrap round in the callers.
    if (area_end < layout.text_start) {
        error = "its message end offset ends the texts before the pointers";
        return std::nullopt;
    }
    layout.text_end = area_end;
    return layout;
}

MessageForm detect_message_form(std::span<const std::uint8_t> logic) {
    std::string error;
    std::optional<MessageSectionLayout> layout = message_section_layout(logic, error);
    if (!layout) return MessageForm::Unknown;
    if (layout->text_end == layout->text_start) return MessageForm::NoText;
    bool plain_fits = true;
    bool encrypted_fits = true;
    // A text ends in 00, so a terminator byte is 00 in a plain logic and equals the key byte at
    // that place in an encrypted one. One terminator that contradicts a form rules that form out.
    auto check_terminator = [&](std::size_t position) {
        plain_fits = plain_fits && logic[position] == 0;
        encrypted_fits = encrypted_fits && (logic[position] ^ key_at(*layout, position)) == 0;
    };
    // The area is not empty here, so its last byte exists; it is taken as the end of the last
    // text.
    check_terminator(layout->text_end - 1);
    for (std::size_t k = 0; k < layout->count; ++k) {
        std::optional<std::size_t> start = text_position(logic, *layout, k);
        // The byte before a message's start should end the text before it. A start at text_start
        // has a pointer byte before it instead, so it is left out, as are starts outside the area.
        if (start && *start > layout->text_start && *start <= layout->text_end) {
            check_terminator(*start - 1);
        }
    }
    // Equal results mean that the terminators did not tell the forms apart, for example when some
    // are 00 and others match the key.
    if (plain_fits == encrypted_fits) return MessageForm::Unknown;
    return plain_fits ? MessageForm::Plain : MessageForm::Encrypted;
}

void toggle_message_encryption(std::span<std::uint8_t> logic) {
    std::string error;
    std::optional<MessageSectionLayout> layout = message_section_layout(logic, error);
    if (!layout) return;
    // XOR with the same key undoes itself, so one call encrypts a plain logic and decrypts an
    // encrypted one. Count, end offset and pointers stay as they are, so the layout can be found
    // again afterwards.
    xor_with_key(logic.data() + layout->text_start, layout->text_end - layout->text_start);
}

std::optional<LogicMessages> read_logic_messages(std::span<const std::uint8_t> logic,
                                                 bool encrypted, std::string& error) {
    std::optional<MessageSectionLayout> layout = message_section_layout(logic, error);
    if (!layout) return std::nullopt;
    // The text area as the interpreter reads it, decrypted once; each message is a run of it.
    std::string area(logic.begin() + layout->text_start, logic.begin() + layout->text_end);
    if (encrypted) xor_with_key(area.data(), area.size());
    LogicMessages messages;
    // The code keeps its two-byte length field, which write_logic_messages checks and needs.
    messages.code.assign(logic.begin(), logic.begin() + layout->section);
    messages.trailing.assign(logic.begin() + layout->text_end, logic.end());
    messages.texts.resize(layout->count);
    for (std::size_t k = 0; k < layout->count; ++k) {
        std::optional<std::size_t> start = text_position(logic, *layout, k);
        // An absent message stays an empty optional, which is distinct from a present message with
        // no characters; writing gives the first a 0 pointer and the second a lone 00 byte.
        if (!start) continue;
        if (*start < layout->text_start || *start >= layout->text_end) {
            error = "message " + std::to_string(k + 1) + " points outside the message texts";
            return std::nullopt;
        }
        const std::size_t from = *start - layout->text_start;
        // The search covers the text area alone, so a 00 among the trailing bytes cannot end a
        // message.
        const std::size_t end = area.find('\0', from);
        if (end == std::string::npos) {
            error = "message " + std::to_string(k + 1) + " has no end inside the message texts";
            return std::nullopt;
        }
        messages.texts[k].emplace(area, from, end - from);
    }
    return messages;
}

std::optional<std::vector<std::uint8_t>> write_logic_messages(const LogicMessages& messages,
                                                              bool encrypted, std::string& error) {
    if (messages.code.size() < 2 || u16le(messages.code.data()) + 2u != messages.code.size()) {
        error = "the code's length field does not give the code's length";
        return std::nullopt;
    }
    // The count is stored in one byte.
    if (messages.texts.size() > 255) {
        error = "more than 255 messages";
        return std::nullopt;
    }
    MessageSectionLayout layout;
    layout.section = messages.code.size();
    layout.count = messages.texts.size();
    layout.text_start = layout.section + 3 + 2 * layout.count;
    std::size_t size = layout.text_start + messages.trailing.size();
    for (std::size_t k = 0; k < layout.count; ++k) {
        const std::optional<std::string>& text = messages.texts[k];
        if (!text) continue;
        // Reading stops at the first 00, so a text holding one would come back shortened.
        if (text->find('\0') != std::string::npos) {
            error = "message " + std::to_string(k + 1) + " holds a 00 byte";
            return std::nullopt;
        }
        size += text->size() + 1;
    }
    if (size > kLargestLogic) {
        error = "the logic would hold " + std::to_string(size) + " bytes, more than " +
                std::to_string(kLargestLogic);
        return std::nullopt;
    }

    std::vector<std::uint8_t> logic;
    logic.reserve(size);
    logic.assign(messages.code.begin(), messages.code.end());
    // Makes room for the count, the end offset and the pointers, which are filled in below as the
    // positions become known. With 10 code bytes and the messages "Hi", absent and empty, the
    // texts start at 19, the pointers are 8, 0 and 11, and the end offset is 12.
    logic.resize(layout.text_start);
    logic[layout.section] = static_cast<std::uint8_t>(layout.count);
    for (std::size_t k = 0; k < layout.count; ++k) {
        const std::optional<std::string>& text = messages.texts[k];
        // Pointers count from the byte after the count; 0 marks an absent message.
        std::size_t pointer = text ? logic.size() - (layout.section + 1) : 0;
        put_u16le(logic.data() + layout.section + 3 + 2 * k, pointer);
        if (text) {
            logic.insert(logic.end(), text->begin(), text->end());
            logic.push_back(0);
        }
    }
    layout.text_end = logic.size();
    layout.end_offset = layout.text_end - (layout.section + 1);
    put_u16le(logic.data() + layout.section + 1, layout.end_offset);
    if (encrypted) {
        // Runs before the trailing bytes are added, so that these stay unencrypted, as reading
        // expects.
        xor_with_key(logic.data() + layout.text_start, layout.text_end - layout.text_start);
    }
    logic.insert(logic.end(), messages.trailing.begin(), messages.trailing.end());
    return logic;
}

// Compares the end offset and the pointers alone. For messages read from this same logic that is
// enough: code, count and trailing bytes were copied from it, and equal pointers and end offset
// mean that the texts already lie packed in order, so encryption does not matter either.
std::optional<std::size_t> first_difference_from_written(std::span<const std::uint8_t> logic,
                                                         const LogicMessages& messages) {
    const std::size_t section = messages.code.size();
    const std::size_t text_start = section + 3 + 2 * messages.texts.size();
    std::size_t text_end = text_start;
    for (const std::optional<std::string>& text : messages.texts) {
        if (text) text_end += text->size() + 1;
    }
    // write_logic_messages refuses such a size, so there are no written bytes to compare, and the
    // start of the section is returned.
    if (text_end + messages.trailing.size() > kLargestLogic) return section;
    // The 16-bit field at `at` against `value`: the first byte that differs, low byte first.
    auto field_differs = [&](std::size_t at, std::size_t value) -> std::optional<std::size_t> {
        // A field that runs past the data differs where the data ends, so the result never exceeds
        // the logic's size.
        if (at >= logic.size() || logic[at] != (value & 0xFF)) return std::min(at, logic.size());
        if (at + 1 >= logic.size() || logic[at + 1] != (value >> 8)) {
            return std::min(at + 1, logic.size());
        }
        return std::nullopt;
    };
    // The end offset lies before the pointers, so it is compared first to make the result the
    // earliest difference among these fields.
    if (auto at = field_differs(section + 1, text_end - (section + 1))) return at;
    std::size_t next = text_start;  // where writing puts the next present text
    for (std::size_t k = 0; k < messages.texts.size(); ++k) {
        const std::optional<std::string>& text = messages.texts[k];
        if (auto at = field_differs(section + 3 + 2 * k, text ? next - (section + 1) : 0)) {
            return at;
        }
        if (text) next += text->size() + 1;
    }
    return std::nullopt;
}

}  // namespace agidata
