#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "agidata/picture_draw.h"
#include "agidata/picture_drawing.h"

// The steps of the picture encoder (picture_encode.cpp says the strategy). Internal to the
// encoder's files.
namespace agidata::picture {

struct Pixel {
    int x;
    int y;
};

inline std::size_t offset_of(Pixel p) {
    return static_cast<std::size_t>(p.y) * kPictureWidth + static_cast<std::size_t>(p.x);
}
inline Pixel pixel_at(std::size_t at) {
    return {static_cast<int>(at % kPictureWidth), static_cast<int>(at / kPictureWidth)};
}

// Commands written and drawn at once: `drawing` always holds the screens and the state that the
// interpreter has after `bytes`.
struct Writer {
    std::vector<std::uint8_t>& bytes;
    Drawing drawing;
};

// Switches a screen's drawing on with a colour, or off (nothing), writing only what changes.
void use_visual(Writer& w, std::optional<std::uint8_t> colour);
void use_priority(Writer& w, std::optional<std::uint8_t> colour);

// Draws the lines from each point to the next (a single point is one pixel), in the cheapest
// mix of corner, relative and absolute line commands.
void write_lines(Writer& w, std::span<const Pixel> points);

// Plots the pen `pen` (no splatter) at each point, one command.
void write_pen_plots(Writer& w, std::uint8_t pen, std::span<const Pixel> points);

// Fills from each point, one command.
void write_fills(Writer& w, std::span<const Pixel> points);

inline constexpr std::uint8_t kAnyLine = 1;
inline constexpr std::uint8_t kPensOnly = 2;

// What one colour's lines may cover and must cover.
struct LineJob {
    // What may be drawn over, a byte a pixel: kAnyLine where lines and pens may run (the
    // colour's own pixels, and those that other colours' lines will draw again later),
    // kPensOnly where only a pen's box may.
    std::span<const std::uint8_t> may_cover;
    // The pixels that must be drawn, in row order.
    std::span<const std::uint32_t> needed;
};

// Scratch space of the tracing, kept between colours.
struct TraceSpace {
    std::vector<std::uint8_t> need;  // one byte a pixel: still to be drawn
    std::vector<std::uint8_t> want;  // the same, counting the colour's blank pixels, for pens
    std::vector<Pixel> points;
    std::vector<Pixel> single_points;
};

// Covers every needed pixel with lines and plots through pixels of the job's key, written with
// `w` (whose colours are already set).
void trace_and_write_lines(Writer& w, const LineJob& job, TraceSpace& space);

// Which screens a pass draws: one pass over the visual screen that sets the priority screen
// with it, the visual screen alone, or the priority screen alone.
enum class Pass { visual_and_priority, visual_only, priority_only };

// Turns the screens that `w` holds into `target` on the pass's screens (for visual_and_priority
// only where the visual screen differs): lines around areas that fills then paint.
void encode_pass(Writer& w, const PictureScreens& target, Pass pass, TraceSpace& space);

}  // namespace agidata::picture
