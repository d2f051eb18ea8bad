/*
 * Builds byte vectors of a requested size from a seed or a fixed value. Each random builder starts
 * a local state from its seed and hands it by reference to next_random, so nothing carries over
 * between calls and equal arguments give equal bytes. compressible_picture draws nothing itself
 * but reshapes the output of random_bytes.
 */
#include "tests/support/sample_data.h"

#include <string_view>

namespace testsupport {

namespace {

// splitmix64: small, fast and the same everywhere, unlike the standard library's distributions.
std::uint64_t next_random(std::uint64_t& state) {
    // The stored state only moves on by a fixed step; the mixing works on a copy. Unsigned
    // wraparound is part of the algorithm.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::string_view kWords[] = {
    "the",    "a",      "you",    "door",    "key",     "castle", "look",     "take",  "open",
    "room",   "north",  "south",  "east",    "west",    "king",   "treasure", "is",    "and",
    "of",     "to",     "in",     "there",   "nothing", "here",   "guard",    "sword", "lamp",
    "bridge", "troll",  "river",  "boat",    "gold",    "can't",  "see",      "that",  "get",
    "said",   "old",    "man",    "woman",   "forest",  "path",   "leads",    "into",  "dark",
    "cave",   "water",  "wall",   "window",  "table",   "chair",  "book",     "read",  "magic",
    "spell",  "dragon", "sleeps", "quietly", "under",   "tree",   "flag",     "score", "points"};

// The blank fills five of the ten places, so about half the words are followed by a plain blank.
constexpr std::string_view kSeparators[] = {" ",  " ",  " ",   " ",   " ",
                                            ", ", ". ", ".\n", "!\n", "?\n"};

}  // namespace

std::vector<std::uint8_t> text_like_bytes(std::size_t size, std::uint64_t seed) {
    std::vector<std::uint8_t> bytes;
    // The longest word has 8 characters and the longest separator 2, so the loop overshoots by 9
    // bytes at most and never reallocates.
    bytes.reserve(size + 16);
    std::uint64_t state = seed;
    while (bytes.size() < size) {
        // One draw makes both choices; the separator comes from the upper 32 bits so that it does
        // not simply follow the word.
        std::uint64_t pick = next_random(state);
        std::string_view word = kWords[pick % std::size(kWords)];
        std::string_view separator = kSeparators[(pick >> 32) % std::size(kSeparators)];
        bytes.insert(bytes.end(), word.begin(), word.end());
        bytes.insert(bytes.end(), separator.begin(), separator.end());
    }
    // Cuts the last word or separator short. With one seed, a shorter result is therefore the
    // beginning of a longer one.
    bytes.resize(size);
    return bytes;
}

std::vector<std::uint8_t> random_bytes(std::size_t size, std::uint64_t seed) {
    std::vector<std::uint8_t> bytes(size);
    std::uint64_t state = seed;
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(next_random(state) >> 56);
    return bytes;
}

std::vector<std::uint8_t> byte_run(std::size_t size, std::uint8_t value) {
    return std::vector<std::uint8_t>(size, value);
}

std::vector<std::uint8_t> compressible_picture(std::size_t size, std::uint64_t seed) {
    std::vector<std::uint8_t> noise = random_bytes(size, seed);
    std::vector<std::uint8_t> picture;
    picture.reserve(size);
    // With size 0 the loop is never entered, so `% size` cannot divide by zero.
    for (std::size_t i = 0; picture.size() < size; ++i) {
        std::uint8_t byte = noise[i % size];
        // Forces a colour command in every seventh round, starting with the first: odd noise gives
        // F0, even noise F2.
        if (i % 7 == 0) byte = (byte & 1) ? 0xF0 : 0xF2;
        picture.push_back(byte);
        // Also catches noise that happens to be F0 or F2, since its next byte must be a colour
        // too. The mask keeps that colour below 16.
        if ((byte == 0xF0 || byte == 0xF2) && picture.size() < size) {
            picture.push_back(static_cast<std::uint8_t>(noise[(i * 31) % size] & 0x0F));
        }
    }
    return picture;
}

}  // namespace testsupport
