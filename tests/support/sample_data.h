#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

// Deterministic contents for test resources, the same on every platform for a given seed.

// Words, blanks, punctuation and line ends, somewhat like the text of a game's logic
// resources: it compresses about as well as real resource data.
std::vector<std::uint8_t> text_like_bytes(std::size_t size, std::uint64_t seed);

// Uniformly random bytes: LZW makes them larger.
std::vector<std::uint8_t> random_bytes(std::size_t size, std::uint64_t seed);

// `size` copies of `value`: the longest dictionary chains.
std::vector<std::uint8_t> byte_run(std::size_t size, std::uint8_t value);

// A picture that the AGI v3 picture compression can hold: commands F0 to FF, colours after F0
// and F2 below 16, other bytes anything. `size` bytes exactly; a colour command at the very end
// has no colour.
std::vector<std::uint8_t> compressible_picture(std::size_t size, std::uint64_t seed);

}  // namespace testsupport
