#include <algorithm>
#include <string_view>

#include "agidata/picture_drawing.h"

namespace agidata::picture {

namespace {

// The circle pen of each size: 2s+1 rows of s+1 columns, row after row, 'X' where the shape
// sets a pixel. AGI pixels are twice as wide as high, so these look round on the screen. The
// circle of size 1 is only its middle row.
constexpr std::string_view kCircles[8] = {
    "X",
    ".."
    "XX"
    "..",
    ".X."
    "XXX"
    "XXX"
    "XXX"
    ".X.",
    ".XX."
    ".XX."
    "XXXX"
    "XXXX"
    "XXXX"
    ".XX."
    ".XX.",
    "..X.."
    ".XXX."
    "XXXXX"
    "XXXXX"
    "XXXXX"
    "XXXXX"
    "XXXXX"
    ".XXX."
    "..X..",
    "..XX.."
    ".XXXX."
    ".XXXX."
    ".XXXX."
    "XXXXXX"
    "XXXXXX"
    "XXXXXX"
    ".XXXX."
    ".XXXX."
    ".XXXX."
    "..XX..",
    "..XXX.."
    ".XXXXX."
    ".XXXXX."
    ".XXXXX."
    "XXXXXXX"
    "XXXXXXX"
    "XXXXXXX"
    "XXXXXXX"
    "XXXXXXX"
    ".XXXXX."
    ".XXXXX."
    ".XXXXX."
    "..XXX..",
    "...XX..."
    "..XXXX.."
    ".XXXXXX."
    ".XXXXXX."
    ".XXXXXX."
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    ".XXXXXX."
    ".XXXXXX."
    ".XXXXXX."
    "..XXXX.."
    "...XX...",
};

constexpr bool circles_fit_their_boxes() {
    for (std::size_t size = 0; size < 8; ++size) {
        if (kCircles[size].size() != (size + 1) * (2 * size + 1)) return false;
    }
    return true;
}
static_assert(circles_fit_their_boxes());

}  // namespace

void plot_pen(Drawing& d, int x, int y, std::uint8_t texture) {
    const int s = d.state.pen & 7;
    const bool rectangle = (d.state.pen & 0x10) != 0;
    const bool splatter = (d.state.pen & 0x20) != 0;
    // The box is moved onto the screen; at the right edge it may still end on column 160,
    // which plot leaves alone.
    const int left = std::clamp(2 * x - s, 0, 2 * kPictureWidth - 2 * s) / 2;
    const int top = std::clamp(y - s, 0, kPictureHeight - 1 - 2 * s);
    const std::string_view circle = kCircles[s];
    // The splatter texture: a shift register that steps once for every pixel of the shape,
    // drawn or not, and restarts at every point.
    std::uint8_t state = static_cast<std::uint8_t>(texture | 1);
    for (int row = 0; row <= 2 * s; ++row) {
        for (int column = 0; column <= s; ++column) {
            if (!rectangle && circle[static_cast<std::size_t>(row * (s + 1) + column)] != 'X') {
                continue;
            }
            if (splatter) {
                const bool low = (state & 1) != 0;
                state = static_cast<std::uint8_t>(state >> 1);
                if (low) state ^= 0xB8;
                if ((state & 3) != 2) continue;
            }
            plot(d, left + column, top + row);
        }
    }
}

}  // namespace agidata::picture
