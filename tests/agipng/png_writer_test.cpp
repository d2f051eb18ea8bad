// The PNG and APNG writer, its files read back by libpng and checked by pngcheck.
#include "png/png_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/agipng/png_decoding.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// There are 17 entries, one more than a 4-bit index can reach, so that taking the first 16 or the
// whole list picks between bit depth 4 and 8. No value passes a byte's range, and entries differ
// from one another: entry 1 is (15, 254, 3) and entry 16 is (240, 239, 48).
const std::vector<png::Rgb> kColours = [] {
    std::vector<png::Rgb> colours;
    for (int i = 0; i < 17; ++i) {
        colours.push_back({static_cast<std::uint8_t>(i * 15), static_cast<std::uint8_t>(255 - i),
                           static_cast<std::uint8_t>(i * 3)});
    }
    return colours;
}();

// The indexes an image shows after scaling, as a decoder should return them.
Bytes scaled(const Bytes& pixels, int width, int height, int across, int down, int mask) {
    Bytes out;
    for (int y = 0; y < height * down; ++y) {
        for (int x = 0; x < width * across; ++x) {
            // The division has to come before the multiplication by width. With width 3, across 2
            // and down 2, the point x = 3, y = 3 gives 3 / 2 * 3 + 3 / 2 = 4, the middle pixel of
            // the second row.
            out.push_back(static_cast<std::uint8_t>(
                pixels[static_cast<std::size_t>(y / down * width + x / across)] & mask));
        }
    }
    return out;
}

// The file goes to a relative name, so callers need a live WorkDir before they call this. The
// complaints are compared with an empty string, which makes a failure print what pngcheck said.
void expect_pngcheck_accepts(const Bytes& file, const std::string& name) {
    testsupport::write_file(name, file);
    EXPECT_EQ(pngtest::pngcheck_complaints(name), "") << name;
}

// One image to write and read back. The palette size decides the expected bit depth, across and
// down are how often a pixel repeats in each direction, and transparent is a palette index, or -1
// for no transparency.
struct ImageCase {
    const char* name;
    int width;
    int height;
    int across;
    int down;
    std::size_t palette_size;
    int transparent;
};

TEST(PngWriter, ImagesReadBackToTheirIndexes) {
    const ImageCase cases[] = {
        {"odd width, 1x1", 3, 2, 1, 1, 16, -1},
        {"2x1 pixels", 5, 3, 2, 1, 16, -1},
        {"3x2 pixels, odd image width", 3, 3, 3, 2, 16, 15},
        {"17 colours at bit depth 8", 4, 2, 2, 1, 17, 16},
        {"one pixel", 1, 1, 1, 1, 16, 0},
    };
    testsupport::WorkDir dir;
    // One workspace serves the whole loop, so images of different sizes and bit depths pass
    // through it one after another.
    png::WorkspaceHandle workspace = png::make_workspace({});
    for (const ImageCase& c : cases) {
        Bytes pixels;
        // For 16 colours the first values are 32, 39 and 46, which must read back as 0, 7 and 14
        // once masked with 0x0F. The 17-colour case keeps its indexes within the palette, since
        // nothing is masked off there.
        for (int i = 0; i < c.width * c.height; ++i) {
            // Indexes above the palette at bit depth 4 keep their low four bits.
            pixels.push_back(static_cast<std::uint8_t>(c.palette_size == 17 ? i % 17 : i * 7 + 32));
        }
        const png::IndexedImage image{c.width, c.height, pixels, c.across, c.down};
        const png::Palette palette{std::span(kColours).first(c.palette_size), c.transparent};
        const Bytes file = png::write_png(*workspace, image, palette);
        const pngtest::DecodedPng decoded = pngtest::decode_png(file);
        // A decoding error ends the whole test, not just this case, because the checks below read
        // fields that a failed decode may not have filled.
        ASSERT_EQ(decoded.error, "") << c.name;
        EXPECT_EQ(decoded.width, c.width * c.across) << c.name;
        EXPECT_EQ(decoded.height, c.height * c.down) << c.name;
        EXPECT_EQ(decoded.bit_depth, c.palette_size <= 16 ? 4 : 8) << c.name;
        // Colour type 3 is PNG's palette type, where pixels are indexes into the colour table.
        EXPECT_EQ(decoded.colour_type, 3) << c.name;
        EXPECT_EQ(decoded.palette.size(), 3 * c.palette_size) << c.name;
        // The table holds three bytes for each colour, so byte 3 is the red of entry 1, which is
        // 15. Entry 0 has red 0 and would look the same as a table of zeros.
        EXPECT_EQ(decoded.palette[3], kColours[1].red) << c.name;
        EXPECT_EQ(decoded.indexes, scaled(pixels, c.width, c.height, c.across, c.down,
                                          c.palette_size <= 16 ? 0x0F : 0xFF))
            << c.name;
        if (c.transparent < 0) {
            EXPECT_TRUE(decoded.alphas.empty()) << c.name;
        } else {
            // PNG treats palette entries beyond the end of the alpha list as opaque, so the list
            // is expected to stop at the transparent one. Index 15 gives fifteen 255s and a 0;
            // index 0 gives a single 0.
            Bytes alphas(static_cast<std::size_t>(c.transparent) + 1, 255);
            alphas.back() = 0;
            EXPECT_EQ(decoded.alphas, alphas) << c.name;
        }
        // The loop variable is a reference into the array, so the pointer difference is the case's
        // position and the files are image0.png to image4.png.
        expect_pngcheck_accepts(file, std::string("image") + std::to_string(&c - cases) + ".png");
    }
}

TEST(PngWriter, TextsAreUtf8InItxtChunks) {
    png::WorkspaceHandle workspace = png::make_workspace({});
    const Bytes pixels = {1, 2};
    // The heart has no place in Latin-1, the character set of PNG's plain tEXt chunks. In the
    // literal, a hex escape runs on while hex digits follow; here the r and the closing quote end
    // them.
    const png::Text texts[] = {{"Description", "Op\xC3\xA9ra \xE2\x99\xA5"}};
    const Bytes file = png::write_png(*workspace, {2, 1, pixels, 1, 1},
                                      {std::span(kColours).first(16), -1}, texts);
    const pngtest::DecodedPng decoded = pngtest::decode_png(file);
    ASSERT_EQ(decoded.error, "");
    ASSERT_EQ(decoded.texts.size(), 1u);
    EXPECT_EQ(decoded.texts[0].first, "Description");
    EXPECT_EQ(decoded.texts[0].second, "Op\xC3\xA9ra \xE2\x99\xA5");
    testsupport::WorkDir dir;
    expect_pngcheck_accepts(file, "text.png");
}

TEST(PngWriter, AnimationsHoldEveryFrameInSequence) {
    png::WorkspaceHandle workspace = png::make_workspace({});
    const std::vector<Bytes> pixels = {
        {1, 2, 3, 4, 5, 6}, {7, 7, 7, 8, 8, 8}, {15, 0, 15, 0, 15, 0}};
    std::vector<png::IndexedImage> frames;
    for (const Bytes& p : pixels) frames.push_back({3, 2, p, 2, 1});
    const png::Text texts[] = {{"Description", "cat"}};
    const Bytes file =
        png::write_apng(*workspace, frames, {std::span(kColours).first(16), 15}, 250, texts);

    // A viewer without APNG shows the first frame.
    const pngtest::DecodedPng still = pngtest::decode_png(file);
    ASSERT_EQ(still.error, "");
    EXPECT_EQ(still.indexes, scaled(pixels[0], 3, 2, 2, 1, 0x0F));
    EXPECT_EQ(still.texts.size(), 1u);

    const pngtest::Animation animation = pngtest::decode_apng(file);
    ASSERT_EQ(animation.error, "");
    EXPECT_EQ(animation.frame_count, 3u);
    EXPECT_EQ(animation.plays, 0u);  // forever
    ASSERT_EQ(animation.frames.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(animation.frames[i].error, "") << i;
        // Frames are expected at the full scaled size, 3 * 2 = 6 wide, even where a frame could
        // have been cropped to the part that changed.
        EXPECT_EQ(animation.frames[i].width, 6) << i;
        EXPECT_EQ(animation.frames[i].indexes, scaled(pixels[i], 3, 2, 2, 1, 0x0F)) << i;
        // APNG gives a delay as a fraction of a second, so the 250 passed to the writer is taken
        // as milliseconds: 250/1000 is a quarter of a second.
        EXPECT_EQ(animation.delay_numerators[i], 250) << i;
        EXPECT_EQ(animation.delay_denominators[i], 1000) << i;
    }
    testsupport::WorkDir dir;
    expect_pngcheck_accepts(file, "animation.png");
}

}  // namespace
