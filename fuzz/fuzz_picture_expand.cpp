// Expands arbitrary bytes as a picture stored in the picture compression; the first byte picks
// a limit. Bytes that the compressor can hold must come back unchanged from a round trip.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "agidata/picture_compress.h"
#include "agidata/picture_expand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::size_t limit = data[0] == 0xFF ? 0xFFFF : data[0] * 257u;
    std::span<const std::uint8_t> bytes(data + 1, size - 1);

    std::vector<std::uint8_t> stored(bytes.begin(), bytes.end());
    std::vector<std::uint8_t> output(limit);
    if (agidata::picture_expand(stored, output) > limit) __builtin_trap();

    std::optional<std::vector<std::uint8_t>> packed = agidata::picture_compress(bytes);
    if (packed && bytes.size() <= 0xFFFF) {
        std::vector<std::uint8_t> picture(bytes.size());
        std::size_t written = agidata::picture_expand(*packed, picture);
        if (written != bytes.size() || !std::equal(bytes.begin(), bytes.end(), picture.begin())) {
            __builtin_trap();
        }
    }
    return 0;
}
