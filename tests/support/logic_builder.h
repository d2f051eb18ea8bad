#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A logic resource for tests, laid out as the interpreter reads it: the code's length, the code,
// the message count, the end offset, the pointers, the texts and any bytes past them. Written
// here by hand rather than by the code under test.
struct LogicParts {
    std::vector<std::uint8_t> code;                    // without its length field
    std::vector<std::optional<std::string>> messages;  // message k at k - 1; nothing: pointer 0
    bool encrypted = true;                             // texts XORed with "Avis Durgan"
    std::vector<std::uint8_t> trailing;                // after the texts, reached by no pointer
};

std::vector<std::uint8_t> logic_bytes(const LogicParts& parts);

// The code of a logic that uses each present message of `messages`: prints most of them, shows
// one with display and copies one into a string, and prints message 1 inside a condition.
std::vector<std::uint8_t> code_using(const std::vector<std::optional<std::string>>& messages);

// `count` messages of game-like text made from `seed`, message 2 absent and message 3 empty
// where there are that many.
std::vector<std::optional<std::string>> sample_messages(std::size_t count, std::uint64_t seed);

// A logic holding sample_messages(count, seed) and code that uses them.
std::vector<std::uint8_t> sample_logic(std::size_t count, std::uint64_t seed, bool encrypted);

}  // namespace testsupport
