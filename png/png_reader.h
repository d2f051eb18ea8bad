#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Reads PNG files as image editors save them: every colour type (grey, RGB, indexed, grey with
// alpha, RGBA), every bit depth (1 to 16), interlaced (Adam7) or not, with a tRNS chunk or not.
//
// Why a reader of our own: the programs are linked statically on Windows, and Debian packages
// libpng for Linux only (no mingw-w64 build); libspng and lodepng ship no sources to build
// there either. stb_image (libstb-dev, one header) would build everywhere, but it checks neither
// the chunks' CRCs nor the image data's checksum and reads an indexed pixel past the palette
// from memory it never set, so a damaged file could come in as wrong colours without a word.
// This reader checks every chunk's CRC (zlib's crc32), inflates with zlib, which both builds link
// already, and refuses what does not add up, with a message saying what.
namespace png {

// One pixel as 16-bit red, green, blue and alpha. Samples of fewer bits are scaled to 16 bits
// exactly (an 8-bit value v becomes v * 257, a 2-bit 1 becomes 0x5555); a pixel that a tRNS
// chunk names, or a palette entry it gives alpha 0, has alpha 0.
struct Rgba16 {
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
    std::uint16_t alpha = 0;
};

struct ReadImage {
    std::string error;  // empty when the file was read; else what is wrong with it
    int width = 0;
    int height = 0;
    std::vector<Rgba16> pixels;  // row after row
};

// Decodes the PNG file `bytes`. An image wider than `max_width` or taller than `max_height` is
// refused before its data is inflated. Never reads outside `bytes`; the memory it takes is
// bounded by the image's size.
ReadImage read_png(std::span<const std::uint8_t> bytes, std::uint32_t max_width,
                   std::uint32_t max_height);

}  // namespace png
