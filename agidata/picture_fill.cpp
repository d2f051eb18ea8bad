#include <bit>
#include <cstring>
#include <vector>

#include "agidata/picture_drawing.h"

namespace agidata::picture {

namespace {

// The scans below look at eight pixels at a time: a row of one screen is read as 64-bit words,
// and each byte of a word that holds the fillable value gets its lowest bit set in a mask.
// Where the system stores words the other way round they look at one pixel at a time.
constexpr bool kWordScans = std::endian::native == std::endian::little;
constexpr std::uint64_t kLowBits = 0x0101010101010101u;

std::uint64_t fillable_bytes(const std::uint8_t* pixels, std::uint8_t fillable) {
    std::uint64_t word;
    std::memcpy(&word, pixels, sizeof word);
    const std::uint64_t v = word ^ (kLowBits * fillable);
    const std::uint64_t t = ((v & (kLowBits * 0x7F)) + kLowBits * 0x7F) | v;
    return (~t >> 7) & kLowBits;
}

// The last column of the run of fillable pixels that starts at `x` (fillable) in `row`.
int run_end(const std::uint8_t* row, int x, std::uint8_t fillable) {
    if constexpr (kWordScans) {
        while (x + 8 < kPictureWidth) {
            const std::uint64_t mask = fillable_bytes(row + x + 1, fillable);
            if (mask != kLowBits) return x + std::countr_zero(~mask & kLowBits) / 8;
            x += 8;
        }
    }
    while (x < kPictureWidth - 1 && row[x + 1] == fillable) ++x;
    return x;
}

// Adds a seed for the first pixel of each run of fillable pixels of `row` (row number `y`)
// between columns `left` and `right`.
void add_run_starts(const std::uint8_t* row, int y, int left, int right, std::uint8_t fillable,
                    std::vector<std::uint32_t>& seeds) {
    const std::uint32_t row_key = static_cast<std::uint32_t>(y) << 8;
    bool in_run = false;
    int x = left;
    if constexpr (kWordScans) {
        for (; right - x + 1 >= 8; x += 8) {
            const std::uint64_t mask = fillable_bytes(row + x, fillable);
            std::uint64_t starts = mask & ~(mask << 8 | (in_run ? 1u : 0u));
            while (starts != 0) {
                seeds.push_back(row_key |
                                static_cast<std::uint32_t>(x + std::countr_zero(starts) / 8));
                starts &= starts - 1;
            }
            in_run = (mask >> 56) != 0;
        }
    }
    for (; x <= right; ++x) {
        const bool f = row[x] == fillable;
        if (f && !in_run) seeds.push_back(row_key | static_cast<std::uint32_t>(x));
        in_run = f;
    }
}

}  // namespace

void fill_area(Drawing& d, int x, int y) {
    // The screen that decides what is fillable, and the value a fillable pixel holds there.
    // Nothing is filled when the colour painted would leave the pixels fillable.
    const std::uint8_t* decides;
    std::uint8_t fillable;
    if (d.state.visual_on) {
        if (d.state.visual_colour == 15) return;
        decides = d.screens.visual.data();
        fillable = 15;
    } else if (d.state.priority_on) {
        if (d.state.priority_colour == 4) return;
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
        const int right = run_end(row, sx, fillable);
        const std::size_t length = static_cast<std::size_t>(right - left + 1);
        if (d.state.visual_on) {
            std::memset(d.screens.visual.data() + at(left, sy), d.state.visual_colour, length);
        }
        if (d.state.priority_on) {
            std::memset(d.screens.priority.data() + at(left, sy), d.state.priority_colour, length);
        }
        if (sy > 0) add_run_starts(row - kPictureWidth, sy - 1, left, right, fillable, seeds);
        if (sy < kPictureHeight - 1) {
            add_run_starts(row + kPictureWidth, sy + 1, left, right, fillable, seeds);
        }
    }
}

}  // namespace agidata::picture
