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

}  // namespace testsupport
