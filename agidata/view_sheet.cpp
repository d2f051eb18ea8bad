/*
 * Draws the cels of a view into palette-index images, either one sheet for the whole view or one
 * frame per cel of a loop. Both layouts gather pointers to the cels, take the largest width and
 * height as the box, and test the resulting size against the limit before allocating pixels. They
 * then pick one transparent index for all the cels involved, fill the image with it and draw the
 * cels over that. The cels' pixel vectors must hold width * height entries, because drawing reads
 * them through raw pointers.
 */
#include "agidata/view_sheet.h"

#include <algorithm>
#include <array>

namespace agidata {

namespace {

constexpr std::uint8_t kIndexPastTheColours = 16;

// The index that stands for "not drawn" in an image of these cels.
std::uint8_t transparent_index(std::span<const ViewCel* const> cels) {
    // Needs at least one cel; both layouts return on an empty list before calling this.
    const std::uint8_t first = cels.front()->transparent;
    if (std::all_of(cels.begin(), cels.end(),
                    [&](const ViewCel* cel) { return cel->transparent == first; })) {
        return first;
    }
    // Cels that disagree need an index none of them draws. If one has transparent 0 and shows 1
    // and 2, and another has transparent 1 and shows 0 and 2, colours 0 to 2 are taken and the
    // result is 3.
    std::array<bool, 16> shown{};
    for (const ViewCel* cel : cels) {
        for (std::uint8_t pixel : cel->pixels) {
            if (pixel != cel->transparent) shown[pixel & 0x0F] = true;
        }
    }
    for (std::uint8_t colour = 0; colour < 16; ++colour) {
        if (!shown[colour]) return colour;
    }
    return kIndexPastTheColours;
}

// Draws `cel` with its bottom-left corner at image column `left`, just above image row
// `bottom`; its transparent pixels become `transparent`.
void place_cel(const ViewCel& cel, PixelScale scale, int left, int bottom, std::uint8_t transparent,
               ViewImage& image) {
    // A cel 10 high with scale.down 1 and bottom 20 covers image rows 10 to 19. The box must be at
    // least as tall as the scaled cel, or top would fall outside it.
    const int top = bottom - cel.height * scale.down;
    for (int row = 0; row < cel.height; ++row) {
        const std::uint8_t* in =
            cel.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(cel.width);
        for (int copy = 0; copy < scale.down; ++copy) {
            std::uint8_t* out = image.pixels.data() +
                                static_cast<std::size_t>(top + row * scale.down + copy) *
                                    static_cast<std::size_t>(image.width) +
                                static_cast<std::size_t>(left);
            for (int x = 0; x < cel.width; ++x) {
                // Compared with the cel's own transparent colour, which may differ from the
                // image's; copying it unchanged could make undrawn pixels visible.
                const std::uint8_t pixel = in[x] == cel.transparent ? transparent : in[x];
                out = std::fill_n(out, scale.across, pixel);
            }
        }
    }
}

// The pointers refer to the caller's loops, so they hold only while those cel vectors are left
// unchanged.
std::vector<const ViewCel*> cels_of(std::span<const ViewLoop> loops) {
    std::vector<const ViewCel*> cels;
    for (const ViewLoop& loop : loops) {
        for (const ViewCel& cel : loop.cels) cels.push_back(&cel);
    }
    return cels;
}

struct BoxSize {
    int width = 0;
    int height = 0;
};

// Width and height are maximised separately, so the box can be larger than any single cel: 10x40
// and 30x5 give 30x40.
BoxSize largest(std::span<const ViewCel* const> cels) {
    BoxSize box;
    for (const ViewCel* cel : cels) {
        box.width = std::max(box.width, cel->width);
        box.height = std::max(box.height, cel->height);
    }
    return box;
}

}  // namespace

bool lay_out_sheet(const View& view, PixelScale scale, ViewImage& image, std::size_t max_pixels) {
    image = ViewImage{};
    const std::vector<const ViewCel*> cels = cels_of(view.loops);
    if (cels.empty()) return false;
    const BoxSize box = largest(cels);
    std::size_t columns = 0;
    // The longest loop sets the column count, and shorter loops leave transparent boxes at the
    // right. The cels.empty() test above guarantees at least one column, so columns - 1 below
    // cannot wrap.
    for (const ViewLoop& loop : view.loops) columns = std::max(columns, loop.cels.size());
    const std::size_t rows = view.loops.size();
    // In 64 bits: at most 255 boxes of 255 * 16 image pixels each way.
    const std::uint64_t box_width = static_cast<std::uint64_t>(box.width) * scale.across;
    const std::uint64_t box_height = static_cast<std::uint64_t>(box.height) * scale.down;
    const std::uint64_t width = columns * box_width + (columns - 1);
    const std::uint64_t height = rows * box_height + (rows - 1);
    if (width * height > max_pixels) return false;

    const std::uint8_t transparent = transparent_index(cels);
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.transparent = transparent;
    image.pixels.assign(static_cast<std::size_t>(width * height), transparent);
    for (std::size_t r = 0; r < rows; ++r) {
        // One gap row precedes each box after the first. With box_height 30, loop 1 gets bottom 2
        // * 30 + 1 = 61: its box is rows 31 to 60 and row 30 is the gap.
        const int bottom = static_cast<int>((r + 1) * box_height + r);
        const std::vector<ViewCel>& loop_cels = view.loops[r].cels;
        for (std::size_t c = 0; c < loop_cels.size(); ++c) {
            place_cel(loop_cels[c], scale, static_cast<int>(c * (box_width + 1)), bottom,
                      transparent, image);
        }
    }
    return true;
}

bool lay_out_frames(const ViewLoop& loop, PixelScale scale, std::vector<ViewImage>& frames,
                    std::size_t max_pixels) {
    frames.clear();
    const std::vector<const ViewCel*> cels = cels_of({&loop, 1});
    if (cels.empty()) return false;
    const BoxSize box = largest(cels);
    const std::uint64_t width = static_cast<std::uint64_t>(box.width) * scale.across;
    const std::uint64_t height = static_cast<std::uint64_t>(box.height) * scale.down;
    // The limit applies to the frames' sum, so many small frames can be refused as well as one
    // large one.
    if (width * height * cels.size() > max_pixels) return false;

    const std::uint8_t transparent = transparent_index(cels);
    for (const ViewCel* cel : cels) {
        ViewImage& frame = frames.emplace_back();
        frame.width = static_cast<int>(width);
        frame.height = static_cast<int>(height);
        frame.transparent = transparent;
        frame.pixels.assign(static_cast<std::size_t>(width * height), transparent);
        // Using the frame's height as the bottom puts cels of different heights on a common base
        // line, so the feet of the animation stay level between frames.
        place_cel(*cel, scale, 0, frame.height, transparent, frame);
    }
    return true;
}

}  // namespace agidata
