#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "agidata/view.h"

namespace agidata {

// How a view's rows end and how much room follows a cel that a mirror loop shares. Each real
// view follows one of the three; the rows and cels are otherwise laid out alike.
enum class ViewStyle {
    // A row's trailing transparent run is left out; a shared cel is followed by as many zero
    // bytes as its rows would grow by when flipped (none when they shrink).
    canonical,
    // A row is cut into runs of at most 15 whole, and only its last byte is dropped when it is
    // transparent; the room after a shared cel is counted as in `canonical`, a flipped row
    // without runs counting 2 bytes.
    chunk_empty2,
    // Rows as in `chunk_empty2`; the room after a shared cel is the difference either way.
    chunk_abs,
};

// The styles in the order in which one is looked for in an existing view.
inline constexpr std::array<ViewStyle, 3> kViewStyles = {
    ViewStyle::canonical, ViewStyle::chunk_empty2, ViewStyle::chunk_abs};

// "canonical", "chunk-empty2", "chunk-abs"; and back (nothing for another name).
const char* view_style_name(ViewStyle style);
std::optional<ViewStyle> view_style_from_name(std::string_view name);

// A loop to write: either cels of its own, or loop `mirror_of` shown mirrored.
struct LoopPlan {
    int mirror_of = -1;
    // Each cel's width, height, transparent colour and pixels, as the loop shows it (`mirrored`
    // and `flags` are not used).
    std::vector<ViewCel> cels;
};

// Everything a view is written from.
struct ViewPlan {
    std::array<std::uint8_t, 2> header{1, 1};
    std::vector<LoopPlan> loops;
    bool has_description = false;
    std::vector<std::uint8_t> description;  // code page bytes, no 00
    ViewStyle style = ViewStyle::canonical;
};

enum class ViewWriteProblem {
    none,
    no_loops,
    too_many_loops,  // more than 255
    no_cels,         // a loop that mirrors none has no cels
    too_many_cels,   // more than 255 in a loop
    cel_size,        // width or height 0 or over 255, or pixels that do not fill it
    bad_colour,      // a pixel or the transparent colour above 15
    mirror_missing,  // mirrors a loop the view does not have
    mirror_of_itself,
    mirror_of_mirror,    // mirrors a loop that is itself a mirror
    description_has_00,  // the description holds a 00 byte
    too_large,           // more than 65,535 bytes
};

struct ViewWriting {
    ViewWriteProblem problem = ViewWriteProblem::none;
    int loop = -1;  // where the problem is, -1 when not in a loop or cel
    int cel = -1;
    std::vector<std::uint8_t> bytes;  // the view, when there is no problem
};

// The most bytes a view may hold: its offsets and the volume record's length are 16-bit.
inline constexpr std::size_t kLargestView = 65535;

// Writes the view: the header, the loop table, each loop that mirrors none in order (its header
// and then its cels, each cel's rows run-length coded), then the description. A mirror loop of
// loop S (0-7) shares S's loop header; S's cels are then flagged with S and followed by the room
// the style asks for. A mirror of a loop numbered 8 or more cannot be named in a cel's byte, so
// it is written as cels of its own, flipped.
ViewWriting write_view(const ViewPlan& plan);

// What a view's bytes say about writing it again.
struct ViewPlanReading {
    ViewReading reading;      // the reader's verdict; the plan is valid only without a problem
    bool reproduced = false;  // write_view(plan) gives the same bytes, in plan.style
};

// The plan of an existing view: its header bytes, description and cels, a loop whose cels are
// all the cels of another loop flipped (flagged with that loop's number) as a mirror of it, and
// the first style, in kViewStyles order, that writes the same bytes again; canonical when none
// does. Never reads outside `bytes`.
ViewPlanReading plan_view(std::span<const std::uint8_t> bytes, ViewPlan& plan);

}  // namespace agidata
