#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace agidata {

// Written to standard error when a code's chain never reaches a byte value (a malformed stream);
// the expansion ends there.
inline constexpr const char* kLzwChainError = "lzw: error in code expansion\n";

// Expands one LZW-compressed AGI v3 record. Never reads past `input.size()` bytes and never
// writes at or past `output.size()`, which is the limit. Returns the number of bytes the
// expansion yields, from the start of `output`; bytes after them may have been written over.
std::size_t lzw_expand(std::span<const std::uint8_t> input, std::span<std::uint8_t> output);

}  // namespace agidata
