#include <vector>

#include "agidata/picture_drawing.h"

namespace agidata::picture {

namespace {

// Which screen decides what is fillable, and the value a fillable pixel holds there.
struct FillRule {
    const std::uint8_t* screen;
    std::uint8_t fillable;
};

}  // namespace

void fill_area(Drawing& d, int x, int y) {
    // Nothing is filled when the colour painted would leave the pixels fillable.
    FillRule rule;
    if (d.visual_on) {
        if (d.visual_colour == 15) return;
        rule = {d.screens.visual.data(), 15};
    } else if (d.priority_on) {
        if (d.priority_colour == 4) return;
        rule = {d.screens.priority.data(), 4};
    } else {
        return;
    }
    if (x < 0 || x >= kPictureWidth || y < 0 || y >= kPictureHeight) return;
    auto fillable = [&](int px, int py) {
        return rule.screen[static_cast<std::size_t>(py) * kPictureWidth +
                           static_cast<std::size_t>(px)] == rule.fillable;
    };
    if (!fillable(x, y)) return;

    // Seeds are (y << 8 | x). Each seed fills the whole run of fillable pixels through it and
    // adds one seed for each run of fillable pixels just above and below. Painted pixels stop
    // being fillable, so every pixel is painted once and seeds number at most twice the pixels.
    std::vector<std::uint32_t>& seeds = d.workspace.fill_seeds;
    seeds.clear();
    seeds.push_back(static_cast<std::uint32_t>(y) << 8 | static_cast<std::uint32_t>(x));
    while (!seeds.empty()) {
        const int sx = static_cast<int>(seeds.back() & 0xFF);
        const int sy = static_cast<int>(seeds.back() >> 8);
        seeds.pop_back();
        if (!fillable(sx, sy)) continue;
        int left = sx;
        while (left > 0 && fillable(left - 1, sy)) --left;
        int right = sx;
        while (right < kPictureWidth - 1 && fillable(right + 1, sy)) ++right;
        for (int px = left; px <= right; ++px) plot(d, px, sy);
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= kPictureHeight) continue;
            bool in_run = false;
            for (int px = left; px <= right; ++px) {
                const bool f = fillable(px, ny);
                if (f && !in_run) {
                    seeds.push_back(static_cast<std::uint32_t>(ny) << 8 |
                                    static_cast<std::uint32_t>(px));
                }
                in_run = f;
            }
        }
    }
}

}  // namespace agidata::picture
