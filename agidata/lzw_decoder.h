#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The working state of one LZW expansion and its three operations: width changes, the bit
// reader and the chain walk. Kept inline: they run once per code in the expansion's hot loop.
namespace agidata {

inline constexpr int kLzwFirstWidth = 9;
inline constexpr int kLzwWidestCode = 11;
inline constexpr int kLzwResetCode = 256;
inline constexpr int kLzwEndCode = 257;
inline constexpr int kLzwFirstEntry = 257;
inline constexpr int kLzwFirstEntryAfterReset = 258;
// Codes are at most 11 bits wide, so entries from 2048 on could never be read back: they are
// not stored.
inline constexpr int kLzwTableSize = 2048;
inline constexpr int kLzwStackSize = 8192;
inline constexpr int kLzwMaxChainSteps = 4000;

// lzw_read_code's result for a code whose first bit lies at or past the input's end.
inline constexpr int kLzwInputEnd = -1;
// lzw_walk_chain's result for a chain of more than kLzwMaxChainSteps steps.
inline constexpr int kLzwChainTooLong = -1;

struct LzwDecoder {
    int code_width = 0;
    int code_mask = 0;   // the largest code of the current width
    int grow_above = 0;  // the width grows once next_code is above this
    // Zero-filled, so that corrupt streams reaching entries never written expand the same way
    // every time.
    std::array<std::uint16_t, kLzwTableSize> prefix_table{};
    std::array<std::uint8_t, kLzwTableSize> suffix_table{};
    // One string at a time, its last byte at index 0.
    std::array<std::uint8_t, kLzwStackSize> string_stack{};
    std::span<const std::uint8_t> input;
    // The next code's first bit, counted from bit 0 of the input's first byte. Codes are packed
    // least significant bit first.
    std::size_t bit_position = 0;
};

// Sets the code width; a request for more than 11 bits is refused and changes nothing.
inline void lzw_set_width(LzwDecoder& decoder, int width) {
    if (width > kLzwWidestCode) return;
    decoder.code_width = width;
    decoder.code_mask = (1 << width) - 1;
    decoder.grow_above = (1 << width) - 2;
}

// The next code at the current width, or kLzwInputEnd when its first bit lies at or past the
// input's end. A code that begins inside the input and runs past it takes zero bits there.
// Never reads past the input.
inline int lzw_read_code(LzwDecoder& decoder) {
    std::size_t byte = decoder.bit_position >> 3;
    std::size_t size = decoder.input.size();
    if (byte >= size) return kLzwInputEnd;
    // A code of at most 11 bits starting at bit 0 to 7 of a byte lies within three bytes.
    const std::uint8_t* p = decoder.input.data() + byte;
    std::uint32_t bits = p[0];
    if (size - byte >= 4) {
        bits = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
               static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    } else if (size - byte == 3) {
        bits |= static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16;
    } else if (size - byte == 2) {
        bits |= static_cast<std::uint32_t>(p[1]) << 8;
    }
    int code = static_cast<int>(bits >> (decoder.bit_position & 7)) & decoder.code_mask;
    decoder.bit_position += static_cast<std::size_t>(decoder.code_width);
    return code;
}

// Writes the string of `code` into string_stack from index `destination` upward, last byte
// first, and returns the index of its first byte (the highest index written). Returns
// kLzwChainTooLong, having written at most kLzwMaxChainSteps bytes, when the chain needs more
// than kLzwMaxChainSteps steps. `code` is below kLzwTableSize and `destination` at most 1.
inline int lzw_walk_chain(LzwDecoder& decoder, int destination, int code) {
    int steps = 0;
    while (code > 255) {
        if (steps == kLzwMaxChainSteps) return kLzwChainTooLong;
        decoder.string_stack[static_cast<std::size_t>(destination++)] =
            decoder.suffix_table[static_cast<std::size_t>(code)];
        code = decoder.prefix_table[static_cast<std::size_t>(code)];
        ++steps;
    }
    decoder.string_stack[static_cast<std::size_t>(destination)] = static_cast<std::uint8_t>(code);
    return destination;
}

// How lzw_expand turns codes into strings. Both give the same bytes for every input: copies of
// earlier output are only used while the stream is well formed, and are much faster than walking
// each string's chain. WalkAlways is there so that tests can hold the two side by side.
enum class LzwStrategy { CopyWhenWellFormed, WalkAlways };

// lzw_expand with a chosen strategy; lzw_expand uses CopyWhenWellFormed.
std::size_t lzw_expand_using(std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                             LzwStrategy strategy);

}  // namespace agidata
