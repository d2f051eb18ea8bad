// Tracing one colour's pixels that must be drawn into polylines: from a pixel at the end of a
// chain, the next point is the one whose line, running only over pixels of the colour, draws
// the most pixels still needed for each byte it costs; pixels left alone are pen plots.
#include <algorithm>

#include "agidata/picture_encoding.h"

namespace agidata::picture {

namespace {

// How far from the current point the next point is looked for, each way.
constexpr int kReach = 40;

struct Candidate {
    Pixel to{};
    int gain = 0;  // needed pixels the line draws
    int cost = 2;  // bytes of the step: 1 when a relative or corner step can take it
};

bool better(const Candidate& a, const Candidate& b) {
    // a.gain / a.cost > b.gain / b.cost, then the cheaper step.
    const int left = a.gain * b.cost;
    const int right = b.gain * a.cost;
    if (left != right) return left > right;
    return a.cost < b.cost;
}

// The needed pixels that the line from `from` to `to` draws, or -1 when it runs over a pixel
// of another colour.
int line_gain(const LineJob& job, const std::vector<std::uint8_t>& need, Pixel from, Pixel to) {
    int gain = 0;
    const bool inside = walk_line(from.x, from.y, to.x, to.y, [&](std::size_t at) {
        if (job.may_cover[at] != kAnyLine) return false;
        gain += need[at];
        return true;
    });
    return inside ? gain : -1;
}

std::optional<Candidate> best_next_point(const LineJob& job, const std::vector<std::uint8_t>& need,
                                         Pixel from) {
    std::optional<Candidate> best;
    const int top = std::max(0, from.y - kReach);
    const int bottom = std::min(kPictureHeight - 1, from.y + kReach);
    const int left = std::max(0, from.x - kReach);
    const int right = std::min(kPictureWidth - 1, from.x + kReach);
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* row = need.data() + static_cast<std::size_t>(y) * kPictureWidth;
        for (int x = left; x <= right; ++x) {
            if (!row[x]) continue;
            const int gain = line_gain(job, need, from, {x, y});
            if (gain <= 0) continue;
            const int dx = x - from.x;
            const int dy = y - from.y;
            const bool one_byte =
                (dx >= -6 && dx <= 7 && dy >= -7 && dy <= 7) || dx == 0 || dy == 0;
            const Candidate c{{x, y}, gain, one_byte ? 1 : 2};
            if (!best || better(c, *best)) best = c;
        }
    }
    return best;
}

void mark_drawn(std::vector<std::uint8_t>& need, Pixel from, Pixel to) {
    walk_line(from.x, from.y, to.x, to.y, [&](std::size_t at) {
        need[at] = 0;
        return true;
    });
}

// Needed neighbours (of eight) of a pixel: a chain's end has at most one.
int needed_neighbours(const std::vector<std::uint8_t>& need, Pixel p) {
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = p.x + dx;
            const int y = p.y + dy;
            if ((dx || dy) && x >= 0 && x < kPictureWidth && y >= 0 && y < kPictureHeight) {
                count += need[offset_of({x, y})];
            }
        }
    }
    return count;
}

void trace_from(Writer& w, const LineJob& job, TraceSpace& space, Pixel start) {
    std::vector<std::uint8_t>& need = space.need;
    space.points.clear();
    space.points.push_back(start);
    need[offset_of(start)] = 0;
    Pixel at = start;
    while (std::optional<Candidate> next = best_next_point(job, need, at)) {
        mark_drawn(need, at, next->to);
        space.points.push_back(next->to);
        at = next->to;
    }
    if (space.points.size() == 1) {
        space.single_points.push_back(start);
    } else {
        write_lines(w, space.points);
    }
}

// Where a rectangle pen of size `s` plotted at a point covers the box whose top left pixel is
// (left, top): the point the placement in plot_pen moves back onto that box.
Pixel pen_point_for_box(int left, int top, int s) {
    return {left + (s + 1) / 2, top + s};
}

// Counts of marked pixels over boxes inside one part of the screen, in constant time:
// `sums[(y - top) * stride + x - left]` holds the marked pixels of the part above row y and left
// of column x.
struct BoxCounts {
    int left = 0;
    int top = 0;
    std::size_t stride = 0;
    std::vector<std::uint32_t> sums;

    void count(std::span<const std::uint8_t> marks, int from_x, int from_y, int to_x, int to_y) {
        left = from_x;
        top = from_y;
        stride = static_cast<std::size_t>(to_x - from_x + 2);
        const auto rows = static_cast<std::size_t>(to_y - from_y + 1);
        sums.assign(stride * (rows + 1), 0);
        for (std::size_t y = 0; y < rows; ++y) {
            std::uint32_t row = 0;
            const std::uint8_t* line =
                marks.data() + offset_of({from_x, from_y + static_cast<int>(y)});
            for (std::size_t x = 0; x + 1 < stride; ++x) {
                row += line[x] != 0;
                sums[(y + 1) * stride + x + 1] = sums[y * stride + x + 1] + row;
            }
        }
    }
    // Marked pixels of columns x1..x2, rows y1..y2, all inside the part counted.
    std::uint32_t in(int x1, int y1, int x2, int y2) const {
        auto at = [this](int x, int y) {
            return static_cast<std::size_t>(y - top) * stride + static_cast<std::size_t>(x - left);
        };
        return sums[at(x2 + 1, y2 + 1)] - sums[at(x1, y2 + 1)] - sums[at(x2 + 1, y1)] +
               sums[at(x1, y1)];
    }
};

// Solid areas that must be drawn (a region recoloured over a finished picture) are plotted
// with the rectangle pen, largest first: at each pixel still needed, the box around it whose
// pixels may all be covered and which holds the most pixels still to colour (needed ones and
// the colour's blank ones, which a box spares a fill and its walls), when that is more than a
// row and a column of it (a line's worth) and a quarter of those are needed: two bytes a box where
// lines would take one or more a row.
void plot_rectangles(Writer& w, const LineJob& job, TraceSpace& space) {
    std::vector<std::uint8_t>& need = space.need;
    if (job.needed.size() < 8) return;
    // The part of the screen around the needed pixels, wide enough for any box at them.
    Pixel low = pixel_at(job.needed.front());
    Pixel high = pixel_at(job.needed.back());
    for (std::uint32_t at : job.needed) {
        low.x = std::min(low.x, pixel_at(at).x);
        high.x = std::max(high.x, pixel_at(at).x);
    }
    low.x = std::max(0, low.x - 7);
    low.y = std::max(0, low.y - 14);
    high.x = std::min(kPictureWidth - 1, high.x + 7);
    high.y = std::min(kPictureHeight - 1, high.y + 14);
    // `want`: 2 for a needed pixel, 1 for a blank one of the colour, 0 when covered.
    std::vector<std::uint8_t>& want = space.want;
    want.assign(kPicturePixels, 0);
    for (int y = low.y; y <= high.y; ++y) {
        for (int x = low.x; x <= high.x; ++x) {
            const std::size_t at = offset_of({x, y});
            want[at] = need[at] ? 2 : job.may_cover[at] == kPensOnly ? 1 : 0;
        }
    }
    BoxCounts coverable;
    coverable.count(job.may_cover, low.x, low.y, high.x, high.y);
    BoxCounts wanted;
    for (int s = 7; s >= 1; --s) {
        const auto area = static_cast<std::uint32_t>((s + 1) * (2 * s + 1));
        const auto enough =
            static_cast<std::uint32_t>(std::max(3 * s + 3, (s + 1) * (2 * s + 1) / 3));
        wanted.count(want, low.x, low.y, high.x, high.y);
        space.points.clear();
        for (std::uint32_t at : job.needed) {
            if (!need[at]) continue;
            const Pixel p = pixel_at(at);
            // Pixels of every box that holds p, at most: too few, no box.
            const int x1 = std::max(low.x, p.x - s);
            const int y1 = std::max(low.y, p.y - 2 * s);
            const int x2 = std::min(high.x, p.x + s);
            const int y2 = std::min(high.y, p.y + 2 * s);
            if (wanted.in(x1, y1, x2, y2) < enough) continue;
            std::uint32_t best = 0;
            Pixel best_box{};
            for (int top = y1; top <= p.y && top + 2 * s <= y2; ++top) {
                for (int left = x1; left <= p.x && left + s <= x2; ++left) {
                    if (coverable.in(left, top, left + s, top + 2 * s) != area) continue;
                    // The counts were taken before this size's boxes cleared some pixels.
                    if (wanted.in(left, top, left + s, top + 2 * s) <= best) continue;
                    std::uint32_t still = 0;
                    std::uint32_t still_needed = 0;
                    for (int y = top; y <= top + 2 * s; ++y) {
                        for (int x = left; x <= left + s; ++x) {
                            const std::uint8_t v = want[offset_of({x, y})];
                            still += v != 0;
                            still_needed += v == 2;
                        }
                    }
                    if (still > best && 4 * still_needed >= still) {
                        best = still;
                        best_box = {left, top};
                    }
                }
            }
            if (best < enough) continue;
            for (int y = best_box.y; y <= best_box.y + 2 * s; ++y) {
                for (int x = best_box.x; x <= best_box.x + s; ++x) {
                    need[offset_of({x, y})] = 0;
                    want[offset_of({x, y})] = 0;
                }
            }
            space.points.push_back(pen_point_for_box(best_box.x, best_box.y, s));
        }
        write_pen_plots(w, static_cast<std::uint8_t>(0x10 | s), space.points);
    }
}

}  // namespace

void trace_and_write_lines(Writer& w, const LineJob& job, TraceSpace& space) {
    std::vector<std::uint8_t>& need = space.need;
    need.assign(kPicturePixels, 0);
    for (std::uint32_t at : job.needed) need[at] = 1;
    plot_rectangles(w, job, space);
    space.single_points.clear();
    // Chains from their ends first, then what is left (rings have no end).
    for (std::uint32_t at : job.needed) {
        const Pixel p = pixel_at(at);
        if (need[at] && needed_neighbours(need, p) <= 1) trace_from(w, job, space, p);
    }
    for (std::uint32_t at : job.needed) {
        if (need[at]) trace_from(w, job, space, pixel_at(at));
    }
    // A pixel alone: two bytes as a plot of the one-pixel pen, three as a line of one point.
    // Any pen of size 0 without splatter plots one pixel.
    const std::uint8_t pen = (w.drawing.pen & 0x27) == 0 ? w.drawing.pen : 0;
    if (space.single_points.size() == 1) {
        write_lines(w, space.single_points);
    } else {
        write_pen_plots(w, pen, space.single_points);
    }
}

}  // namespace agidata::picture
