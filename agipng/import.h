#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "agidata/view_sheet.h"

// Shared by `agipng import`'s views (view_import.cpp) and pictures (picture_import.cpp).
namespace agipng {

// One resource made from images, waiting to replace its file with the others.
struct ImportedFile {
    std::string target;
    std::vector<std::uint8_t> bytes;
};

// Writes "WHERE: WHAT" to standard error.
void import_fail(const std::string& where, const std::string& what);

// An image read as AGI pixels: one EGA colour index (0-15) a block, 16 for a transparent one.
struct BlockImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The largest blocks a picture's image is read at: --scale 8 draws 16x8.
inline constexpr agidata::PixelScale kLargestPictureScale{16, 8};

// Reads the PNG file `path`, each `scale` block of it one AGI pixel, up to `largest_width` x
// `largest_height` AGI pixels. Without a scale the image is a picture's, of exactly that size
// at any whole scale up to kLargestPictureScale, which the image's size tells. Every pixel must be
// one of the 16 EGA colours exactly (or fully transparent where `transparent_allowed`), and every
// pixel of a block the same; else a message names the file, the pixel and its colour, and false is
// returned.
bool read_block_image(const std::string& path, std::optional<agidata::PixelScale> scale,
                      int largest_width, int largest_height, bool transparent_allowed,
                      BlockImage& image);

// The file of a PNG image that names a picture: PIC.n.png or PIC.n.priority.png (any letter
// case), its priority image's path beside it, and n.
struct PictureImageName {
    bool is_picture = false;
    std::string visual;
    std::string priority;
    unsigned number = 0;
};
PictureImageName picture_image_name(const std::string& path);

// Makes the picture of `name`'s images: written to `output`, or without one to
// pic/PIC.n; from nothing when `redraw` or when there is no picture there, else by adding to
// the picture there. False after a message.
bool import_picture(const PictureImageName& name, const std::string& output, bool redraw,
                    ImportedFile& imported);

}  // namespace agipng
