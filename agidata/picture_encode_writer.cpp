// Writing the encoder's commands: each command's bytes are played on the writer's drawing as
// soon as they are written, with the drawing's own code, so that what the encoder sees is what
// the interpreter will draw.
#include <array>
#include <limits>

#include "agidata/picture_encoding.h"

namespace agidata::picture {

namespace {

void play_from(Writer& w, std::size_t from) {
    play_commands(w.drawing, std::span(w.bytes).subspan(from));
}

void put(Writer& w, int value) {
    w.bytes.push_back(static_cast<std::uint8_t>(value));
}

void put_point(Writer& w, Pixel p) {
    put(w, p.x);
    put(w, p.y);
}

// A relative step's byte: the high nibble across, the low one down, each a sign bit and a
// distance. Across -7 would make the byte F0 or more, a command.
bool fits_relative(int dx, int dy) {
    return dx >= -6 && dx <= 7 && dy >= -7 && dy <= 7;
}

int relative_step(int dx, int dy) {
    auto nibble = [](int d) { return d < 0 ? 8 | -d : d; };
    return nibble(dx) << 4 | nibble(dy);
}

// The line forms a command of the polyline can take; a corner command remembers which way its
// last turn went, as the turns alternate.
enum Form : int { kAbsolute, kRelative, kCornerAcross, kCornerDown, kForms };
constexpr int kNewCommand = kForms;

}  // namespace

void use_visual(Writer& w, std::optional<std::uint8_t> colour) {
    Drawing& d = w.drawing;
    if (colour) {
        if (d.state.visual_on && d.state.visual_colour == *colour) return;
        put(w, 0xF0);
        put(w, *colour);
        d.state.visual_on = true;
        d.state.visual_colour = *colour;
    } else if (d.state.visual_on) {
        put(w, 0xF1);
        d.state.visual_on = false;
    }
}

void use_priority(Writer& w, std::optional<std::uint8_t> colour) {
    Drawing& d = w.drawing;
    if (colour) {
        if (d.state.priority_on && d.state.priority_colour == *colour) return;
        put(w, 0xF2);
        put(w, *colour);
        d.state.priority_on = true;
        d.state.priority_colour = *colour;
    } else if (d.state.priority_on) {
        put(w, 0xF3);
        d.state.priority_on = false;
    }
}

// A dynamic programme over the points: after each point, the cheapest bytes that draw the
// lines so far with the command then open in each form; a new command can start at any point
// for its command byte and the point.
void write_lines(Writer& w, std::span<const Pixel> points) {
    const std::size_t from = w.bytes.size();
    if (points.size() == 1) {
        put(w, 0xF6);
        put_point(w, points[0]);
        play_from(w, from);
        return;
    }
    constexpr int kNever = std::numeric_limits<int>::max() / 2;
    const std::size_t n = points.size();
    std::vector<std::array<int, kForms>> cost(n);
    std::vector<std::array<int, kForms>> came_from(n);  // the form before, or kNewCommand
    cost[0].fill(kNever);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        int best = i == 0 ? 0 : kNever;
        for (int f = 0; f < kForms; ++f) best = std::min(best, cost[i][f]);
        const int start = best + 3;
        std::array<int, kForms>& next = cost[i + 1];
        std::array<int, kForms>& back = came_from[i + 1];
        next.fill(kNever);
        auto offer = [&](int form, int value, int before) {
            if (value < next[form]) {
                next[form] = value;
                back[form] = before;
            }
        };
        const int dx = points[i + 1].x - points[i].x;
        const int dy = points[i + 1].y - points[i].y;
        offer(kAbsolute, cost[i][kAbsolute] + 2, kAbsolute);
        offer(kAbsolute, start + 2, kNewCommand);
        if (fits_relative(dx, dy)) {
            offer(kRelative, cost[i][kRelative] + 1, kRelative);
            offer(kRelative, start + 1, kNewCommand);
        }
        if (dx != 0 && dy == 0) {
            offer(kCornerAcross, cost[i][kCornerDown] + 1, kCornerDown);
            offer(kCornerAcross, start + 1, kNewCommand);
        }
        if (dy != 0 && dx == 0) {
            offer(kCornerDown, cost[i][kCornerAcross] + 1, kCornerAcross);
            offer(kCornerDown, start + 1, kNewCommand);
        }
    }
    // Back from the last point: the form of every step, and where commands start.
    std::vector<int> form(n);
    std::vector<bool> starts(n, false);
    int f = 0;
    for (int g = 1; g < kForms; ++g) {
        if (cost[n - 1][g] < cost[n - 1][f]) f = g;
    }
    for (std::size_t i = n - 1; i > 0; --i) {
        form[i] = f;
        const int before = came_from[i][f];
        if (before == kNewCommand) {
            starts[i - 1] = true;
            if (i > 1) {
                int g = 0;
                for (int h = 1; h < kForms; ++h) {
                    if (cost[i - 1][h] < cost[i - 1][g]) g = h;
                }
                f = g;
            }
        } else {
            f = before;
        }
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const int step_form = form[i + 1];
        if (starts[i]) {
            static constexpr int kCommand[kForms] = {0xF6, 0xF7, 0xF5, 0xF4};
            put(w, kCommand[step_form]);
            put_point(w, points[i]);
        }
        const Pixel to = points[i + 1];
        switch (step_form) {
            case kAbsolute:
                put_point(w, to);
                break;
            case kRelative:
                put(w, relative_step(to.x - points[i].x, to.y - points[i].y));
                break;
            case kCornerAcross:
                put(w, to.x);
                break;
            case kCornerDown:
                put(w, to.y);
                break;
            default:
                break;
        }
    }
    play_from(w, from);
}

void write_pen_plots(Writer& w, std::uint8_t pen, std::span<const Pixel> points) {
    if (points.empty()) return;
    const std::size_t from = w.bytes.size();
    if (w.drawing.state.pen != pen) {
        put(w, 0xF9);
        put(w, pen);
    }
    put(w, 0xFA);
    for (Pixel p : points) put_point(w, p);
    play_from(w, from);
}

void write_fills(Writer& w, std::span<const Pixel> points) {
    if (points.empty()) return;
    const std::size_t from = w.bytes.size();
    put(w, 0xF8);
    for (Pixel p : points) put_point(w, p);
    play_from(w, from);
}

}  // namespace agidata::picture
