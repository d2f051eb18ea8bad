// Draws arbitrary bytes as a picture. Every byte sequence draws something; the drawing must stay
// inside the two screens and end quickly however many fills and pens the bytes hold.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "agidata/picture_draw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One pair of screens and one workspace for every input, as a run over many pictures uses
    // them.
    static const auto screens = std::make_unique<agidata::PictureScreens>();
    static agidata::PictureWorkspace workspace;
    agidata::draw_picture(std::span(data, size), *screens, workspace);
    return 0;
}
