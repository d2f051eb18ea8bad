#pragma once

#include <cstdint>

#include "agidata/picture_draw.h"

// The state of one picture being drawn and the primitives that the commands are made of.
// Internal to the picture drawing files.
namespace agidata::picture {

struct Drawing {
    PictureScreens& screens;
    PictureWorkspace& workspace;
    bool visual_on = false;
    std::uint8_t visual_colour = 15;
    bool priority_on = false;
    std::uint8_t priority_colour = 4;
    // Bits 0-2 size, 0x10 rectangle (else circle), 0x20 splatter.
    std::uint8_t pen = 0;
};

// Sets pixel `at` (y * 160 + x, on the screen) on each screen whose drawing is on.
inline void plot_at(Drawing& d, std::size_t at) {
    if (d.visual_on) d.screens.visual[at] = d.visual_colour;
    if (d.priority_on) d.screens.priority[at] = d.priority_colour;
}

// Sets one pixel on each screen whose drawing is on; a pixel off the screen is not drawn.
inline void plot(Drawing& d, int x, int y) {
    if (x < 0 || x >= kPictureWidth || y < 0 || y >= kPictureHeight) return;
    plot_at(d, static_cast<std::size_t>(y) * kPictureWidth + static_cast<std::size_t>(x));
}

// The line between two points, both ends clamped to the screen first; both ends are drawn.
void draw_line(Drawing& d, int x1, int y1, int x2, int y2);

// Fills the 4-connected area of fillable pixels around (x, y): on the visual screen the
// pixels of colour 15 when visual drawing is on, else on the priority screen those of
// priority 4.
void fill_area(Drawing& d, int x, int y);

// Draws the pen's shape for the point (x, y); `texture` chooses the splatter pattern.
void plot_pen(Drawing& d, int x, int y, std::uint8_t texture);

}  // namespace agidata::picture
