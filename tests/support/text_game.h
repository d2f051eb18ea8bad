#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/agi_game_builder.h"

namespace testsupport {

// Game text files for tests, laid out by hand as the real files are (not by the code under
// test): OBJECT, WORDS.TOK and views with a description.

// OBJECT: the item table, the names in item order, a name equal to an earlier one stored once;
// XORed with "Avis Durgan" when `encrypted`.
std::vector<std::uint8_t> object_bytes(
    const std::vector<std::pair<std::string, std::uint8_t>>& items, bool encrypted,
    std::uint8_t animated_objects = 16);

// WORDS.TOK with these words (sorted here), entries from byte 52, or from 51 where
// `first_at_51` and no word starts with z.
std::vector<std::uint8_t> words_bytes(std::vector<std::pair<std::string, std::uint16_t>> words,
                                      bool first_at_51 = false);

// A view of one loop and one 2x1 cel, with `description` as the last thing in it.
std::vector<std::uint8_t> view_bytes(const std::string& description);

// What a generated game holds.
struct TextGameShape {
    std::size_t logics = 4;
    std::size_t messages = 12;  // per logic
    std::size_t items = 8;
    std::size_t words = 40;       // besides "a", "the", "anyword" and "rol"
    std::size_t views = 3;        // with a description; one more view has none
    bool plain_messages = false;  // as an AGI v3 logic stored LZW-compressed
    bool words_at_51 = false;
    std::uint64_t seed = 1;
};

// lgc/RM.n, view/VIEW.n, OBJECT and WORDS.TOK of a generated game.
GameFiles text_game(const TextGameShape& shape);

}  // namespace testsupport
