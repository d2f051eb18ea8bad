#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace agidata {

// One cel as it is drawn in the loop that uses it: `pixels` holds its rows top to bottom, one
// colour index (0-15) per pixel, already flipped where the loop shows it mirrored. Pixels of
// the colour `transparent` are not drawn.
struct ViewCel {
    int width = 0;
    int height = 0;
    std::uint8_t transparent = 0;
    bool mirrored = false;
    // Byte 2 of the cel's header as stored: the transparent colour in bits 0-3, a loop number in
    // bits 4-6, the mirror flag in bit 7.
    std::uint8_t flags = 0;
    std::vector<std::uint8_t> pixels;
};

struct ViewLoop {
    std::vector<ViewCel> cels;
};

struct View {
    // Bytes 0-1, which AGI v2 and v3 do not use (01 01 in most views).
    std::array<std::uint8_t, 2> header{1, 1};
    std::vector<ViewLoop> loops;
    // The description's bytes (code page 437, terminator not included); empty for none.
    std::vector<std::uint8_t> description;
    // True when the view has a description, also an empty one (a lone 00).
    bool has_description = false;
};

// What makes a view undrawable. The loop and cel it concerns are in ViewReading.
enum class ViewProblem {
    none,
    header_cut_short,  // fewer than the 5 bytes of the header, or its loop offsets cut off
    agi256,            // marked as an AGI256 view, whose cels are not 16-colour runs
    no_loops,          // the header counts no loops
    loop_outside,      // the loop's header lies (partly) past the end of the file
    no_cels,           // the loop has no cels
    cel_outside,       // the cel's 3-byte header lies (partly) past the end of the file
    empty_cel,         // width or height 0
    run_past_width,    // a row's runs paint more pixels than the cel is wide
    rows_cut_short,    // the file ends before the cel's last row has ended
    too_large,         // the cels hold more pixels, summed, than the reader's limit
};

struct ViewReading {
    ViewProblem problem = ViewProblem::none;
    int loop = -1;  // -1 where the problem is not in a loop
    int cel = -1;   // -1 where the problem is not in a cel
};

// The most pixels that the cels of one view may hold, summed over every use: far above any
// real view (a few thousand), but a 64 KB file that points 255 loops of 255 cels at one large
// cel would otherwise ask for gigabytes.
inline constexpr std::size_t kViewPixelLimit = std::size_t{1} << 24;

// Decodes every loop and cel of a view resource into `view`. On a problem `view` holds what
// was decoded before it. Never reads outside `bytes`; decodes at most `max_pixels` pixels.
ViewReading read_view(std::span<const std::uint8_t> bytes, View& view,
                      std::size_t max_pixels = kViewPixelLimit);

}  // namespace agidata
