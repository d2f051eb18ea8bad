#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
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

// What lines and pens may be drawn over: the colour's own pixels, and those that other
// colours' lines will draw again later. Its own pixels that a fill would paint are marked apart:
// pens count them as worth covering.
inline constexpr std::uint8_t kCoverable = 1;
inline constexpr std::uint8_t kOwnToFill = 2;

// What one colour's lines may cover and must cover.
struct LineJob {
    // What may be drawn over, a byte a pixel: kCoverable, kOwnToFill, or 0.
    std::span<const std::uint8_t> may_cover;
    // The pixels that must be drawn, in row order.
    std::span<const std::uint32_t> needed;
};

struct PathPixel {
    std::uint32_t at;
    bool needed;
};

// Scratch space of the tracing, kept between colours.
struct TraceSpace {
    std::vector<std::uint8_t> need;  // one byte a pixel: still to be drawn
    std::vector<std::uint8_t> want;  // the same, counting the colour's blank pixels, for pens
    // Pen boxes worth a look, by their top left pixel, known where `box_seen` is the stamp; the
    // pen search's counts.
    std::vector<std::uint8_t> box_ok = std::vector<std::uint8_t>(kPicturePixels, 0);
    std::vector<std::uint32_t> box_seen = std::vector<std::uint32_t>(kPicturePixels, 0);
    std::vector<std::uint32_t> coverable_sums;
    std::vector<std::uint32_t> wanted_sums;
    std::vector<Pixel> points;
    std::vector<Pixel> single_points;
    std::vector<Pixel> detour;
    // The chain being followed: its pixels, and `on_chain` equal to `stamp` on them (the start
    // too), with `chain_index` their place (the start 0, the first pixel of `chain` 1).
    std::vector<std::uint32_t> chain;
    std::vector<std::uint32_t> on_chain = std::vector<std::uint32_t>(kPicturePixels, 0);
    std::vector<std::uint32_t> chain_index = std::vector<std::uint32_t>(kPicturePixels, 0);
    std::uint32_t stamp = 0;
    // The polyline being simplified: its pixels, and the dynamic programme's tables.
    std::vector<PathPixel> path;
    std::vector<Pixel> path_points;
    std::vector<std::uint32_t> needed_before;
    std::vector<std::uint32_t> passed_again_before;
    std::vector<std::uint32_t> uncoverable_before;
    std::vector<int> best_at;
    std::vector<std::uint32_t> straight_ends;
    std::vector<int> straight_ends_skipped;
    std::vector<std::array<int, 4>> cost;
    std::vector<std::array<std::uint32_t, 4>> back;
};

// Covers every needed pixel with lines and plots through pixels of the job's key, written with
// `w` (whose colours are already set).
void trace_and_write_lines(Writer& w, const LineJob& job, TraceSpace& space);

// Which screens a pass draws: one pass over the visual screen that sets the priority screen
// with it, the visual screen alone, or the priority screen alone.
enum class Pass { visual_and_priority, visual_only, priority_only };

// The tables of a pass, a value a pixel (`colour_of` one a key), kept between passes.
struct PassSpace {
    std::vector<std::uint16_t> keys;
    std::vector<std::uint8_t> roles;
    std::vector<std::uint32_t> area;       // the fill area (4-connected, one key) of a pixel
    std::vector<std::uint32_t> area_size;  // pixels of each area
    std::vector<std::uint32_t> colour_of;  // by key: the colour's index, or none
    // Pixels to be drawn whose colour's lines are still to come: any line may run over them.
    std::vector<std::uint8_t> redrawn_later;
    std::vector<std::uint8_t> may_cover;  // of the colour being traced
    std::vector<std::uint8_t> seen;       // by the fills
    std::vector<std::uint32_t> stack;
    std::vector<Pixel> seeds;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> waits;
    std::vector<std::uint32_t> changing;                  // pixels to change, in row order
    std::vector<std::vector<std::uint32_t>> spare_lists;  // colours' pixel lists, kept for room
};

struct EncodeSpace {
    TraceSpace trace;
    PassSpace pass;
    PictureScreens screens;
};

// Turns the screens that `w` holds into `target` on the pass's screens (for visual_and_priority
// only where the visual screen differs): lines around areas that fills then paint.
void encode_pass(Writer& w, const PictureScreens& target, Pass pass, EncodeSpace& space);

}  // namespace agidata::picture
