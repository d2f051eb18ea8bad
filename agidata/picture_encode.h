#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "agidata/picture_draw.h"

namespace agidata {

// The largest picture a volume record holds: its length is a 16-bit number.
inline constexpr std::size_t kLargestPicture = 65535;

struct PictureEncoding {
    // The picture's commands, ended by FF.
    std::vector<std::uint8_t> bytes;
    // Whether drawing `bytes` gives the target screens, every pixel of both; when not, the first
    // pixel (in row order, the visual screen before the priority screen) that differs.
    bool exact = false;
    int x = -1;
    int y = -1;
    bool on_priority = false;
    // The searches all failed to draw the target exactly and `bytes` plots every pixel that
    // differs from the start instead: exact, but large. Never expected; kept for the fuzz target.
    bool plotted_pixel_by_pixel = false;
};

// Writes a picture that draws `target` exactly, from nothing: lines, fills and plots, the
// shortest of several plans. Checks itself by drawing the result.
PictureEncoding encode_picture(const PictureScreens& target, PictureWorkspace& workspace);

// Writes a picture that draws `target` exactly by adding commands to `original`: its bytes up to
// its end mark FF are kept as they are and the added commands go on from its drawing. When
// `original` already draws `target`, gives back `original` itself, byte for byte.
PictureEncoding encode_picture_edit(std::span<const std::uint8_t> original,
                                    const PictureScreens& target, PictureWorkspace& workspace);

// The first pixel where `drawn` and `target` differ; `exact` when there is none.
void compare_screens(const PictureScreens& drawn, const PictureScreens& target,
                     PictureEncoding& result);

}  // namespace agidata
