#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "agidata/view.h"

namespace agidata {

// How many image pixels an AGI pixel becomes, across and down (2 and 1 as the games show
// them).
struct PixelScale {
    int across = 2;
    int down = 1;
};

// A view's cels laid out as one image, in image pixels, one palette index per pixel: the EGA
// colours 0-15 and `transparent`, the index of the pixels that are not drawn. That is the cels'
// own transparent colour where they share one, else a colour that no cel shows, else 16 (one
// index past the EGA colours).
struct ViewImage {
    int width = 0;
    int height = 0;
    std::uint8_t transparent = 0;
    std::vector<std::uint8_t> pixels;
};

// The most image pixels a laid-out image may hold; larger layouts are refused.
inline constexpr std::size_t kViewImagePixelLimit = std::size_t{1} << 26;

// The sheet of a view: a row per loop, its cels left to right, each at the bottom left of a box
// as wide as the view's widest cel and as tall as its tallest, boxes one image pixel apart.
// False (and `image` empty) when the view has no cels or the sheet would hold more than
// `max_pixels`.
bool lay_out_sheet(const View& view, PixelScale scale, ViewImage& image,
                   std::size_t max_pixels = kViewImagePixelLimit);

// The frames of a loop's animation: every cel at the bottom left of a canvas as large as the
// loop's largest cel, all with one transparent index. False (and `frames` empty) when the loop
// has no cels or the frames would hold more than `max_pixels` together.
bool lay_out_frames(const ViewLoop& loop, PixelScale scale, std::vector<ViewImage>& frames,
                    std::size_t max_pixels = kViewImagePixelLimit);

}  // namespace agidata
