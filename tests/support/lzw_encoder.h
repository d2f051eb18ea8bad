#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace testsupport {

// One code and the number of bits it takes in the stream.
struct PackedCode {
    int code;
    int width;
};

// Packs codes least significant bit first, the first code from bit 0 of the first byte; the
// last byte is padded with zero bits. For hand-made streams.
std::vector<std::uint8_t> pack_codes(std::span<const PackedCode> codes);

// Compresses `data` into the LZW code stream of AGI v3 records: a reset code first (taken by
// the decoder as its first code), codes of 9, 10 and 11 bits that widen exactly where the
// decoder widens, a reset code whenever the dictionary is full, and the end code.
std::vector<std::uint8_t> lzw_compress(std::span<const std::uint8_t> data);

}  // namespace testsupport
