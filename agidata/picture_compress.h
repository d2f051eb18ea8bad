#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace agidata {

// Stores `picture` in the picture compression that `picture_expand` reads: the colour byte
// after each 0xF0 or 0xF2 byte takes one nibble, every other byte two; an odd nibble count is
// padded with a zero nibble. Nothing when a byte that follows 0xF0 or 0xF2 is 16 or more, since
// the compressed form cannot hold it. The result is smaller than the picture only when it holds
// at least two colour bytes.
std::optional<std::vector<std::uint8_t>> picture_compress(std::span<const std::uint8_t> picture);

}  // namespace agidata
