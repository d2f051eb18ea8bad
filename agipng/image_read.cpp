// Reading the images that `agipng import` takes: PNG files of blocks of EGA colours.
#include <cstdio>
#include <optional>

#include "agidata/ega_colours.h"
#include "agidata/whole_file.h"
#include "agipng/import.h"
#include "agipng/messages.h"
#include "png/png_reader.h"

namespace agipng {

namespace {

std::string pixel_at(std::size_t x, std::size_t y) {
    std::string text = "(";
    text += std::to_string(x);
    text += ", ";
    text += std::to_string(y);
    text += ')';
    return text;
}

std::string hex_colour(const png::Rgba16& pixel) {
    // A 16-bit sample made from an 8-bit one is that value times 257 (0xAA becomes 0xAAAA = 170 *
    // 257), so when all three divide by 257, two hex digits each tell the colour exactly.
    // Otherwise four digits each are printed, so that a slightly different colour is not shown as
    // an EGA one.
    const bool eight_bits = pixel.red % 257 == 0 && pixel.green % 257 == 0 && pixel.blue % 257 == 0;
    char text[32];
    if (eight_bits) {
        std::snprintf(text, sizeof text, "#%02X%02X%02X", pixel.red / 257, pixel.green / 257,
                      pixel.blue / 257);
    } else {
        std::snprintf(text, sizeof text, "#%04X%04X%04X", pixel.red, pixel.green, pixel.blue);
    }
    return text;
}

// The EGA colour of a pixel, 16 for a transparent one, or -1 (with `error` set).
int colour_of(const png::Rgba16& pixel, bool transparent_allowed, std::string& error) {
    // Tested before the colour, so whatever red, green and blue a transparent pixel carries is
    // ignored. 16 is the first index past the EGA colours 0-15.
    if (pixel.alpha == 0 && transparent_allowed) return 16;
    // Alpha 0 also gets here when transparency is not allowed, hence the two messages. The partial
    // alpha is shown on the 0-255 scale: 32896 prints as 128.
    if (pixel.alpha != 65535) {
        error = pixel.alpha == 0
                    ? "is transparent; every pixel of a picture is one of the 16 EGA "
                      "colours"
                    : "is partly transparent (alpha " + std::to_string(pixel.alpha / 257) +
                          "); a pixel is opaque or fully transparent";
        return -1;
    }
    // The table holds 8-bit components, so each is widened by 257 before comparing. The match is
    // exact: a colour one step off in one component is refused, not rounded to the nearest.
    for (std::size_t i = 0; i < agidata::kEgaColours.size(); ++i) {
        const auto& ega = agidata::kEgaColours[i];
        if (pixel.red == ega[0] * 257 && pixel.green == ega[1] * 257 &&
            pixel.blue == ega[2] * 257) {
            return static_cast<int>(i);
        }
    }
    error = "is " + hex_colour(pixel) + ", which is none of the 16 EGA colours";
    return -1;
}

}  // namespace

void import_fail(const std::string& where, const std::string& what) {
    std::fprintf(stderr, kImportError, where.c_str(), what.c_str());
}

// Loads and decodes the file, settles the scale, then reduces each block to one index while
// checking that its pixels agree. Each failure prints its own message. `out` may be partly filled
// when false is returned, so it counts only after true.
bool read_block_image(const std::string& path, std::optional<agidata::PixelScale> given_scale,
                      int largest_width, int largest_height, bool transparent_allowed,
                      BlockImage& out) {
    const agidata::LoadedFile file = agidata::load_whole_file(path);
    if (file.status != agidata::LoadStatus::Ok) {
        agidata::report_error(path, file.error);
        return false;
    }
    // The decoder gets the size limit in image pixels. For a picture of 160x168 without a given
    // scale that is 2560x1344.
    const agidata::PixelScale largest_scale = given_scale.value_or(kLargestPictureScale);
    const png::ReadImage image =
        png::read_png(file.bytes, static_cast<std::uint32_t>(largest_width * largest_scale.across),
                      static_cast<std::uint32_t>(largest_height * largest_scale.down));
    if (!image.error.empty()) {
        import_fail(path, image.error);
        return false;
    }
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    if (!given_scale) {
        // A picture's image: its size tells the scale.
        if (width % static_cast<std::size_t>(largest_width) != 0 ||
            height % static_cast<std::size_t>(largest_height) != 0) {
            import_fail(path, "the image is " + std::to_string(width) + "x" +
                                  std::to_string(height) + ", not a whole number of times " +
                                  std::to_string(largest_width) + "x" +
                                  std::to_string(largest_height) + " (a picture's size)");
            return false;
        }
    }
    // The argument of value_or is worked out even when a scale was given, so neither largest size
    // may be 0. For a picture, 320x168 gives blocks of 2x1 and 160x168 gives 1x1.
    const agidata::PixelScale scale = given_scale.value_or(
        agidata::PixelScale{image.width / largest_width, image.height / largest_height});
    const auto across = static_cast<std::size_t>(scale.across);
    const auto down = static_cast<std::size_t>(scale.down);
    // A picture's scale was divided out of its own size and passes here, so the message speaks of
    // view.txt. Both sides of a given scale must be above 0, as they are divisors from here on.
    if (width % across != 0 || height % down != 0) {
        import_fail(path, "the image is " + std::to_string(width) + "x" + std::to_string(height) +
                              ", not a whole number of " + std::to_string(across) + "x" +
                              std::to_string(down) + " blocks (the scale in view.txt)");
        return false;
    }
    out.width = static_cast<int>(width / across);
    out.height = static_cast<int>(height / down);
    out.pixels.assign(width / across * (height / down), 0);
    std::string error;
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const png::Rgba16& pixel = image.pixels[y * width + x];
            const int colour = colour_of(pixel, transparent_allowed, error);
            if (colour < 0) {
                import_fail(path, "pixel " + pixel_at(x, y) + " " + error);
                return false;
            }
            // The block's place, row by row: with 2x1 blocks and 160 blocks a row, pixel (5, 3)
            // belongs to entry 3 * 160 + 2 = 482.
            std::uint8_t& block = out.pixels[y / down * (width / across) + x / across];
            // Rows run downwards and pixels rightwards, so a block's top left pixel is met first.
            // It sets the colour and the later ones are compared with it; the 0 from assign is
            // overwritten before any comparison.
            if (x % across == 0 && y % down == 0) {
                block = static_cast<std::uint8_t>(colour);
            } else if (block != colour) {
                import_fail(path, "pixel " + pixel_at(x, y) + " differs from the others of its " +
                                      std::to_string(across) + "x" + std::to_string(down) +
                                      " block, which is one AGI pixel");
                return false;
            }
        }
    }
    return true;
}

}  // namespace agipng
