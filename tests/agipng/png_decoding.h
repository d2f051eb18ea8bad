#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reading the PNG files the tests write with an independent decoder (libpng), and checking
// them with pngcheck.
namespace pngtest {

struct DecodedPng {
    std::string error;  // empty when libpng read the file
    int width = 0;
    int height = 0;
    int bit_depth = 0;
    int colour_type = 0;
    std::vector<std::uint8_t> indexes;  // one palette index per image pixel, row after row
    std::vector<std::uint8_t> palette;  // red, green, blue of each entry
    std::vector<std::uint8_t> alphas;   // the tRNS entries
    std::vector<std::pair<std::string, std::string>> texts;  // keyword, text (iTXt and others)
};

DecodedPng decode_png(const std::vector<std::uint8_t>& bytes);

// The frames of an animated PNG, each rebuilt into a PNG of its own (its fcTL's size, the
// file's palette chunks, its IDAT or fdAT data) and decoded by libpng. Checks the chunk order
// and the sequence numbers on the way; `error` tells what was wrong.
struct Animation {
    std::string error;
    std::uint32_t frame_count = 0;  // acTL
    std::uint32_t plays = 0;        // acTL
    std::vector<std::uint16_t> delay_numerators;
    std::vector<std::uint16_t> delay_denominators;
    std::vector<DecodedPng> frames;
};

Animation decode_apng(const std::vector<std::uint8_t>& bytes);

// pngcheck's verdict on the file: empty when it found nothing wrong, else what it printed.
std::string pngcheck_complaints(const std::string& path);

}  // namespace pngtest
