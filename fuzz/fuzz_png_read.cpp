// Reads arbitrary bytes as a PNG file, as agipng import reads a cel's image. The first two
// bytes pick the largest width and height allowed (1 to 256 each), which keeps inputs quick;
// unless bit 0 of the third is set, every chunk's CRC is made right first, so that mutations
// reach past the CRC check. A file read must give exactly one pixel per place of its size,
// within those limits.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "png/png_reader.h"

namespace {

std::uint32_t u32be(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void fix_crcs(std::vector<std::uint8_t>& bytes) {
    std::size_t at = 8;
    while (bytes.size() >= at + 12) {
        const std::uint32_t length = u32be(bytes.data() + at);
        if (length > bytes.size() - at - 12) return;
        const uLong crc = crc32(0, bytes.data() + at + 4, length + 4);
        for (std::size_t i = 0; i < 4; ++i) {
            bytes[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        }
        at += 12 + std::size_t{length};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::uint32_t max_width = 1u + data[0];
    const std::uint32_t max_height = 1u + data[1];
    std::vector<std::uint8_t> bytes(data + 3, data + size);
    if ((data[2] & 1) == 0) fix_crcs(bytes);
    const png::ReadImage image = png::read_png(bytes, max_width, max_height);
    if (!image.error.empty()) {
        if (!image.pixels.empty()) __builtin_trap();
        return 0;
    }
    if (image.width < 1 || image.height < 1 ||
        static_cast<std::uint32_t>(image.width) > max_width ||
        static_cast<std::uint32_t>(image.height) > max_height ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
        __builtin_trap();
    }
    return 0;
}
