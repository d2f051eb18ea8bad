// Decodes arbitrary bytes as a view and lays out its sheet and each loop's frames. The first
// byte picks the pixel scale. Limits far below the program's keep each input quick; the layout
// must fill exactly the image it sizes, with indexes of the 16 colours or the one past them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "agidata/view.h"
#include "agidata/view_sheet.h"

namespace {

void check(const agidata::ViewImage& image) {
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
        __builtin_trap();
    }
    for (std::uint8_t pixel : image.pixels) {
        if (pixel > 16) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const agidata::PixelScale scale{1 + (data[0] & 7), 1 + ((data[0] >> 3) & 3)};
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    agidata::View view;
    const agidata::ViewReading reading = agidata::read_view(bytes, view, 1u << 14);
    if (reading.problem != agidata::ViewProblem::none) return 0;
    agidata::ViewImage sheet;
    if (agidata::lay_out_sheet(view, scale, sheet, 1u << 16)) check(sheet);
    std::vector<agidata::ViewImage> frames;
    for (const agidata::ViewLoop& loop : view.loops) {
        if (!agidata::lay_out_frames(loop, scale, frames, 1u << 16)) continue;
        for (const agidata::ViewImage& frame : frames) check(frame);
    }
    return 0;
}
