#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "agidata/picture_draw.h"

// The state of one picture being drawn and the primitives that the commands are made of.
// Internal to the picture drawing files.
namespace agidata::picture {

struct Drawing {
    PictureScreens& screens;
    PictureWorkspace& workspace;
    PictureState state;
};

// Sets pixel `at` (y * 160 + x, on the screen) on each screen whose drawing is on.
inline void plot_at(Drawing& d, std::size_t at) {
    if (d.state.visual_on) d.screens.visual[at] = d.state.visual_colour;
    if (d.state.priority_on) d.screens.priority[at] = d.state.priority_colour;
}

// Sets one pixel on each screen whose drawing is on; a pixel off the screen is not drawn.
inline void plot(Drawing& d, int x, int y) {
    if (x < 0 || x >= kPictureWidth || y < 0 || y >= kPictureHeight) return;
    plot_at(d, static_cast<std::size_t>(y) * kPictureWidth + static_cast<std::size_t>(x));
}

// Visits the pixels of the line between two points on the screen, from the first to the second,
// each as its offset y * 160 + x, while `visit` returns true; returns whether every pixel was
// visited. The longer axis steps every pixel; the shorter one when the counter passes n, which
// starting from n / 2 rounds halves away from the start.
template <typename Visit>
bool walk_line(int x1, int y1, int x2, int y2, Visit&& visit) {
    const int dx = x2 >= x1 ? x2 - x1 : x1 - x2;
    const int dy = y2 >= y1 ? y2 - y1 : y1 - y2;
    const int sx = x2 >= x1 ? 1 : -1;
    const int sy = y2 >= y1 ? 1 : -1;
    const bool x_longer = dx >= dy;
    const int n = x_longer ? dx : dy;
    const int m = x_longer ? dy : dx;
    const std::ptrdiff_t x_step = sx;
    const std::ptrdiff_t y_step = sy * kPictureWidth;
    const std::ptrdiff_t major = x_longer ? x_step : y_step;
    const std::ptrdiff_t minor = x_longer ? y_step : x_step;
    std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y1) * kPictureWidth + x1;
    int counter = n / 2;
    if (!visit(static_cast<std::size_t>(at))) return false;
    for (int k = 0; k < n; ++k) {
        at += major;
        counter += m;
        if (counter >= n) {
            counter -= n;
            at += minor;
        }
        if (!visit(static_cast<std::size_t>(at))) return false;
    }
    return true;
}

// The line between two points, both ends clamped to the screen first; both ends are drawn.
void draw_line(Drawing& d, int x1, int y1, int x2, int y2);

// Fills the 4-connected area of fillable pixels around (x, y): on the visual screen the
// pixels of colour 15 when visual drawing is on, else on the priority screen those of
// priority 4.
void fill_area(Drawing& d, int x, int y);

// Plays commands on the drawing, from its screens and state as they are, up to the first FF or
// the end of `commands`: `end` is the offset of that FF or `commands.size()`;
// `operand_missing` tells that the data ended right after F0, F2 or F9.
struct PlayedCommands {
    std::size_t end = 0;
    bool operand_missing = false;
};
PlayedCommands play_commands(Drawing& d, std::span<const std::uint8_t> commands);

// Draws the pen's shape for the point (x, y); `texture` chooses the splatter pattern.
void plot_pen(Drawing& d, int x, int y, std::uint8_t texture);

}  // namespace agidata::picture
