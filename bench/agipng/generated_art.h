#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

// A picture that looks like a real one, of about `size` bytes of commands (the benchmarks use
// 1 to 8 KB): long closed outlines on both screens, relative lines and corners, many fills that
// colour the areas the outlines close, and pen plots with splatter; ended by FF. The same seed
// gives the same bytes.
std::vector<std::uint8_t> generated_picture(std::uint32_t seed, std::size_t size);

// A view that looks like a real one: 4 loops of 6 cels of up to 40x40 pixels, each cel a
// rounded figure of a few colours on a transparent ground; loops 2 and 3 show the cels of loops
// 0 and 1 mirrored, sharing their bytes as real views do.
std::vector<std::uint8_t> generated_view(std::uint32_t seed);

}  // namespace bench
