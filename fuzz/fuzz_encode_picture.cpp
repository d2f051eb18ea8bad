// Encodes pictures from screens made of the input: image pairs of rectangles and pixels in the
// 16 colours, or the drawing of the input as a picture's commands, anew or edited. Every encoding
// must draw its target exactly (checked by drawing it), with the searches, not pixel by pixel, and
// an edit must keep the original's commands.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "agidata/picture_encode.h"

namespace {

struct Fuzz {
    agidata::PictureScreens target;
    agidata::PictureScreens again;
    agidata::PictureWorkspace workspace;
};

void check(Fuzz& f, const agidata::PictureEncoding& encoding) {
    if (!encoding.exact || encoding.plotted_pixel_by_pixel) std::abort();
    agidata::draw_picture(encoding.bytes, f.again, f.workspace);
    if (f.again.visual != f.target.visual || f.again.priority != f.target.priority) std::abort();
}

// Six bytes a rectangle (x, y, width, height, visual and priority colours); a lone byte left
// over sets one pixel's colours.
void paint(agidata::PictureScreens& s, std::span<const std::uint8_t> data) {
    while (data.size() >= 6) {
        const int x0 = data[0] % agidata::kPictureWidth;
        const int y0 = data[1] % agidata::kPictureHeight;
        const int x1 = std::min(agidata::kPictureWidth, x0 + 1 + data[2] % 48);
        const int y1 = std::min(agidata::kPictureHeight, y0 + 1 + data[3] % 48);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const auto at = static_cast<std::size_t>(y * agidata::kPictureWidth + x);
                s.visual[at] = data[4] & 15;
                s.priority[at] = data[5] & 15;
            }
        }
        data = data.subspan(6);
    }
    for (std::uint8_t b : data) {
        s.visual[b * 97u % agidata::kPicturePixels] = b & 15;
        s.priority[b * 89u % agidata::kPicturePixels] = b >> 4;
    }
}

}  // namespace

// The first byte chooses: an image pair of rectangles drawn anew, the rest as a picture drawn
// anew, or that picture edited by the rectangles its first bytes make. Random bytes drawn as a
// picture soon cover the screen with lines of every colour, a screen of noise: valid, but not
// what artists draw, so only one first byte in sixteen keeps more than a short picture.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto f = std::make_unique<Fuzz>();
    if (size < 1 || size > 2048) return 0;
    constexpr std::size_t kShortPicture = 64;
    const std::size_t length = data[0] % 16 == 15 ? size - 1 : std::min(size - 1, kShortPicture);
    const std::span<const std::uint8_t> rest(data + 1, length);
    switch (data[0] % 3) {
        case 0:
            f->target.visual.fill(15);
            f->target.priority.fill(4);
            paint(f->target, rest);
            check(*f, agidata::encode_picture(f->target, f->workspace));
            return 0;
        case 1:
            agidata::draw_picture(rest, f->target, f->workspace);
            check(*f, agidata::encode_picture(f->target, f->workspace));
            return 0;
        default:
            break;
    }
    agidata::draw_picture(rest, f->target, f->workspace);
    paint(f->target, rest.first(std::min<std::size_t>(rest.size(), 12)));
    const agidata::PictureEncoding edit =
        agidata::encode_picture_edit(rest, f->target, f->workspace);
    check(*f, edit);
    const agidata::PictureEnd end = agidata::draw_picture_to_end(rest, f->again, f->workspace);
    const std::size_t kept = end.operand_missing ? end.end - 1 : end.end;
    if (edit.bytes.size() < kept ||
        !std::equal(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(kept),
                    edit.bytes.begin())) {
        std::abort();
    }
    return 0;
}
