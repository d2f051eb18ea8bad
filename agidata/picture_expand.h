#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace agidata {

// Expands a picture stored in the picture compression of AGI v3 volumes. The stored bytes are
// read as 4-bit nibbles, high nibble first: each picture byte takes two nibbles, except the
// colour byte that follows a 0xF0 or 0xF2 byte, which takes one (its high four bits are zero).
// Ends when `output` is full or the nibbles left cannot make the next byte. Never reads past
// `stored.size()` bytes and never writes at or past `output.size()`. Returns the number of
// bytes written from the start of `output`.
std::size_t picture_expand(std::span<const std::uint8_t> stored, std::span<std::uint8_t> output);

}  // namespace agidata
