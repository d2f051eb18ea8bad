#include "agidata/picture_draw.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "agidata/picture_drawing.h"

namespace agidata {

namespace {

using picture::Drawing;

// Bytes F0 and above are commands; every byte below is an argument.
constexpr std::uint8_t kFirstCommand = 0xF0;

struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

// The next argument of a list, used up; nothing at a command byte (left for the command loop)
// or at the end of the data.
std::optional<int> next_argument(Reader& r) {
    if (r.at >= r.bytes.size() || r.bytes[r.at] >= kFirstCommand) return std::nullopt;
    return r.bytes[r.at++];
}

struct Point {
    int x;
    int y;
};

// The next x and y of a list. A lone x is dropped and ends the list.
std::optional<Point> next_point(Reader& r) {
    std::optional<int> x = next_argument(r);
    if (!x) return std::nullopt;
    std::optional<int> y = next_argument(r);
    if (!y) return std::nullopt;
    return Point{*x, *y};
}

void absolute_lines(Drawing& d, Reader& r) {
    std::optional<Point> from = next_point(r);
    if (!from) return;
    picture::plot(d, from->x, from->y);
    while (std::optional<Point> to = next_point(r)) {
        picture::draw_line(d, from->x, from->y, to->x, to->y);
        from = to;
    }
}

// A step's nibble: bit 3 is the sign, bits 0-2 the distance.
int step_distance(int nibble) {
    return (nibble & 8) ? -(nibble & 7) : nibble;
}

void relative_lines(Drawing& d, Reader& r) {
    std::optional<Point> at = next_point(r);
    if (!at) return;
    int x = at->x;
    int y = at->y;
    picture::plot(d, x, y);
    while (std::optional<int> step = next_argument(r)) {
        const int dx = step_distance(*step >> 4);
        const int dy = step_distance(*step & 15);
        picture::draw_line(d, x, y, x + dx, y + dy);
        // The interpreter keeps the position in a byte.
        x = (x + dx) & 0xFF;
        y = (y + dy) & 0xFF;
    }
}

void corners(Drawing& d, Reader& r, bool x_first) {
    std::optional<Point> at = next_point(r);
    if (!at) return;
    int x = at->x;
    int y = at->y;
    picture::plot(d, x, y);
    bool x_turn = x_first;
    while (std::optional<int> value = next_argument(r)) {
        if (x_turn) {
            picture::draw_line(d, x, y, *value, y);
            x = *value;
        } else {
            picture::draw_line(d, x, y, x, *value);
            y = *value;
        }
        x_turn = !x_turn;
    }
}

void fills(Drawing& d, Reader& r) {
    while (std::optional<Point> at = next_point(r)) picture::fill_area(d, at->x, at->y);
}

void pen_points(Drawing& d, Reader& r) {
    for (;;) {
        std::uint8_t texture = 0;
        if (d.state.pen & 0x20) {
            std::optional<int> t = next_argument(r);
            if (!t) return;
            texture = static_cast<std::uint8_t>(*t);
        }
        std::optional<Point> at = next_point(r);
        if (!at) return;
        picture::plot_pen(d, at->x, at->y, texture);
    }
}

// The byte after a one-byte command, whatever its value; nothing at the end of the data.
std::optional<std::uint8_t> operand(Reader& r) {
    if (r.at >= r.bytes.size()) return std::nullopt;
    return r.bytes[r.at++];
}

}  // namespace

namespace picture {

void draw_line(Drawing& d, int x1, int y1, int x2, int y2) {
    x1 = std::clamp(x1, 0, kPictureWidth - 1);
    x2 = std::clamp(x2, 0, kPictureWidth - 1);
    y1 = std::clamp(y1, 0, kPictureHeight - 1);
    y2 = std::clamp(y2, 0, kPictureHeight - 1);
    // The ends are on the screen, so every pixel between them is too.
    walk_line(x1, y1, x2, y2, [&d](std::size_t at) {
        plot_at(d, at);
        return true;
    });
}

}  // namespace picture

namespace picture {

PlayedCommands play_commands(Drawing& d, std::span<const std::uint8_t> commands) {
    Reader r{commands};
    PlayedCommands played;
    while (r.at < r.bytes.size()) {
        const std::uint8_t command = r.bytes[r.at++];
        if ((command == 0xF0 || command == 0xF2 || command == 0xF9) && r.at == r.bytes.size()) {
            played.operand_missing = true;
        }
        switch (command) {
            case 0xF0:
                if (std::optional<std::uint8_t> colour = operand(r)) {
                    d.state.visual_colour = *colour;
                    d.state.visual_on = true;
                }
                break;
            case 0xF1:
                d.state.visual_on = false;
                break;
            case 0xF2:
                if (std::optional<std::uint8_t> colour = operand(r)) {
                    d.state.priority_colour = *colour;
                    d.state.priority_on = true;
                }
                break;
            case 0xF3:
                d.state.priority_on = false;
                break;
            case 0xF4:
                corners(d, r, false);
                break;
            case 0xF5:
                corners(d, r, true);
                break;
            case 0xF6:
                absolute_lines(d, r);
                break;
            case 0xF7:
                relative_lines(d, r);
                break;
            case 0xF8:
                fills(d, r);
                break;
            case 0xF9:
                if (std::optional<std::uint8_t> pen = operand(r)) d.state.pen = *pen;
                break;
            case 0xFA:
                pen_points(d, r);
                break;
            case 0xFF:
                played.end = r.at - 1;
                return played;
            default:
                break;  // FB-FE and stray arguments are skipped
        }
    }
    played.end = r.bytes.size();
    return played;
}

}  // namespace picture

PictureEnd draw_picture_to_end(std::span<const std::uint8_t> commands, PictureScreens& screens,
                               PictureWorkspace& workspace) {
    screens.visual.fill(15);
    screens.priority.fill(4);
    Drawing d{screens, workspace, {}};
    const picture::PlayedCommands played = picture::play_commands(d, commands);
    return {d.state, played.end, played.operand_missing};
}

void draw_picture(std::span<const std::uint8_t> commands, PictureScreens& screens,
                  PictureWorkspace& workspace) {
    draw_picture_to_end(commands, screens, workspace);
}

}  // namespace agidata
