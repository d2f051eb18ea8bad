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
// last byte is padded with zero bits. For hand-made LZW streams.
std::vector<std::uint8_t> pack_codes(std::span<const PackedCode> codes);

}  // namespace testsupport
