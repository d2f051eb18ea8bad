#include <cstring>
#include <vector>

#include "agidata/picture_drawing.h"

namespace agidata::picture {

void fill_area(Drawing& d, int x, int y) {
    // The screen that decides what is fillable, and the value a fillable pixel holds there.
    // Nothing is filled when the colour painted would leave the pixels fillable.
    const std::uint8_t* decides;
    std::uint8_t fillable;
    if (d.visual_on) {
        if (d.visual_colour == 15) return;
        decides = d.screens.visual.data();
        fillable = 15;
    } else if (d.priority_on) {
        if (d.priority_colour == 4) return;
        decides = d.screens.priority.data();
        fillable = 4;
    } else {
        return;
    }
    if (x < 0 || x >= kPictureWidth || y < 0 || y >= kPictureHeight) return;
    auto at = [](int px, int py) {
        return static_cast<std::size_t>(py) * kPictureWidth + static_cast<std::size_t>(px);
    };
    if (decides[at(x, y)] != fillable) return;

    // Seeds are (y << 8 | x). Each seed paints the whole run of fillable pixels through it and
    // adds one seed for each run of fillable pixels just above and below. Painted pixels stop
    // being fillable, so every pixel is painted once and seeds number at most twice the pixels.
    std::vector<std::uint32_t>& seeds = d.workspace.fill_seeds;
    seeds.clear();
    seeds.push_back(static_cast<std::uint32_t>(y) << 8 | static_cast<std::uint32_t>(x));
    while (!seeds.empty()) {
        const int sx = static_cast<int>(seeds.back() & 0xFF);
        const int sy = static_cast<int>(seeds.back() >> 8);
        seeds.pop_back();
        const std::uint8_t* row = decides + at(0, sy);
        if (row[sx] != fillable) continue;
        int left = sx;
        while (left > 0 && row[left - 1] == fillable) --left;
        int right = sx;
        while (right < kPictureWidth - 1 && row[right + 1] == fillable) ++right;
        const std::size_t length = static_cast<std::size_t>(right - left + 1);
        if (d.visual_on)
            std::memset(d.screens.visual.data() + at(left, sy), d.visual_colour, length);
        if (d.priority_on) {
            std::memset(d.screens.priority.data() + at(left, sy), d.priority_colour, length);
        }
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= kPictureHeight) continue;
            const std::uint8_t* next = decides + at(0, ny);
            bool in_run = false;
            for (int px = left; px <= right; ++px) {
                const bool f = next[px] == fillable;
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
