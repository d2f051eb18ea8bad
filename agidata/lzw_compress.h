#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace agidata {

// Compresses `data` into the LZW code stream that lzw_expand reads: a reset code first (taken
// by the decoder as its first code), codes of 9, 10 and 11 bits that widen exactly where the
// decoder widens, and the end code. A full dictionary is kept until the compression ratio
// falls, and a reset always comes before the interpreters' decoders, whose tables hold 18,041
// entries, would make entry number 18,041, however long the data.
std::vector<std::uint8_t> lzw_compress(std::span<const std::uint8_t> data);

// The encoder's tables and output buffer, kept from one call to the next so that compressing
// many resources sets them up once and touches no fresh memory. Every call leaves the tables
// empty again.
struct LzwWorkspace {
    std::vector<std::uint16_t> codes;
    std::vector<std::uint32_t> entry_keys;
    std::vector<std::uint8_t> bytes;
};

// The same stream as lzw_compress, made in `workspace`; it stays valid until the next call with
// the same workspace.
std::span<const std::uint8_t> lzw_compress(std::span<const std::uint8_t> data,
                                           LzwWorkspace& workspace);

}  // namespace agidata
