/*
 * Assembles logic resources byte by byte from a list of optional messages. sample_logic runs the
 * whole chain: sample_messages makes the texts, code_using writes code that names the present
 * ones, and logic_bytes joins both into one resource. Code and pointer table must come from the
 * same list, or the code would name messages the table lacks.
 */
#include "tests/support/logic_builder.h"

#include <initializer_list>

#include "tests/support/sample_data.h"

namespace testsupport {

namespace {

// 11 characters; the `% 11` below keeps the array's terminating zero out of the key.
constexpr char kKey[] = "Avis Durgan";

void append(std::vector<std::uint8_t>& bytes, std::initializer_list<std::uint8_t> more) {
    for (std::uint8_t byte : more) bytes.push_back(byte);
}

// Low byte first: 0x0123 becomes 23 01. Bits above the sixteenth are dropped.
void push_u16(std::vector<std::uint8_t>& bytes, std::size_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

std::vector<std::uint8_t> logic_bytes(const LogicParts& parts) {
    std::vector<std::uint8_t> logic;
    push_u16(logic, parts.code.size());
    for (std::uint8_t byte : parts.code) logic.push_back(byte);
    std::size_t count = parts.messages.size();
    std::vector<std::uint8_t> texts;
    std::vector<std::size_t> pointers;
    // For "Hi" and an absent message the count is 2: the first pointer is 2 + 4 + 0 = 6, the
    // second 0, and the end offset 2 + 4 + 3 = 9. The pointer is taken before its text is
    // appended, while texts.size() is still the text's start.
    for (const std::optional<std::string>& message : parts.messages) {
        // Pointers count from the byte after the count: 2 bytes of end offset, then the table.
        pointers.push_back(message ? 2 + 2 * count + texts.size() : 0);
        if (message) {
            texts.insert(texts.end(), message->begin(), message->end());
            texts.push_back(0);
        }
    }
    // The key runs on across messages and their zero bytes, not restarting at each one. Code,
    // pointers and trailing bytes stay plain.
    if (parts.encrypted && count > 0) {
        for (std::size_t i = 0; i < texts.size(); ++i) texts[i] ^= kKey[i % 11];
    }
    // One byte holds the count, so a list may have at most 255 messages.
    logic.push_back(static_cast<std::uint8_t>(count));
    push_u16(logic, 2 + 2 * count + texts.size());
    for (std::size_t pointer : pointers) push_u16(logic, pointer);
    logic.insert(logic.end(), texts.begin(), texts.end());
    logic.insert(logic.end(), parts.trailing.begin(), parts.trailing.end());
    return logic;
}

std::vector<std::uint8_t> code_using(const std::vector<std::optional<std::string>>& messages) {
    std::vector<std::uint8_t> code;
    if (!messages.empty() && messages[0]) {
        // if (isset(5)) { print(1); }: FF, test 07 with its flag, FF, the block's length.
        append(code, {0xFF, 0x07, 0x05, 0xFF, 0x02, 0x00, 0x65, 0x01});
    }
    // Messages count from 1, the list from 0. Numbers 4 and 11 go to display, 5 and 12 to
    // set.string.
    for (std::size_t k = 2; k <= messages.size(); ++k) {
        if (!messages[k - 1]) continue;
        std::uint8_t number = static_cast<std::uint8_t>(k);
        if (k % 7 == 4) {
            append(code, {0x67, 0x02, 0x01, number});  // display(2, 1, k)
        } else if (k % 7 == 5) {
            append(code, {0x72, 0x01, number});  // set.string(1, k)
        } else {
            append(code, {0x03, 0x0A, number, 0x65, number});  // v10 = k; print(k)
        }
    }
    code.push_back(0x00);  // return
    return code;
}

std::vector<std::optional<std::string>> sample_messages(std::size_t count, std::uint64_t seed) {
    std::vector<std::optional<std::string>> messages;
    for (std::size_t k = 1; k <= count; ++k) {
        // Lengths run from 20 to 109: seed 1 and k = 1 give 20 + 20 % 90 = 40.
        std::vector<std::uint8_t> text = text_like_bytes(20 + (seed * 7 + k * 13) % 90, seed + k);
        messages.emplace_back(std::string(text.begin(), text.end()));
    }
    // The two differ once built: an absent message has pointer 0, an empty one points to a lone
    // zero byte.
    if (count >= 2) messages[1].reset();
    if (count >= 3) messages[2] = "";
    return messages;
}

std::vector<std::uint8_t> sample_logic(std::size_t count, std::uint64_t seed, bool encrypted) {
    LogicParts parts;
    parts.messages = sample_messages(count, seed);
    parts.code = code_using(parts.messages);
    parts.encrypted = encrypted;
    return logic_bytes(parts);
}

}  // namespace testsupport
