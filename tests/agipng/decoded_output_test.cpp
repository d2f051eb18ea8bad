// What agipng writes, read back by libpng and checked by pngcheck: the picture screens with
// their 2x1 pixels, the view sheets with their transparent colour and description, animations.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "agidata/ega_colours.h"
#include "agidata/picture_draw.h"
#include "agipng/run.h"
#include "tests/agipng/png_decoding.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;

// E3 of the worked examples: a box drawn on both screens, filled inside, and the priority
// screen filled outside.
const Bytes kFills = {0xF0, 0x01, 0xF2, 0x03, 0xF5, 0x00, 0x00, 0x04, 0x04, 0x00, 0x00,
                      0xF0, 0x02, 0xF2, 0x05, 0xF8, 0x02, 0x02, 0xF1, 0xF2, 0x06, 0xF8,
                      0x0A, 0x0A, 0xF0, 0x0F, 0xF2, 0x07, 0xF8, 0x0A, 0x0A, 0xFF};
// The sheet and animation tests expect from these bytes a loop with one 3x2 cel, a second loop
// that mirrors it, colour 15 as transparent and the description "Hi".
const Bytes kView = {0x00, 0x00, 0x02, 0x17, 0x00, 0x09, 0x00, 0x0c, 0x00, 0x01, 0x06, 0x00, 0x01,
                     0x03, 0x00, 0x03, 0x02, 0x8f, 0x41, 0x12, 0x00, 0x21, 0x00, 0x48, 0x69, 0x00};

// A run that returns 0 still fails the test if it prints anything to standard error. The capture
// has to be ended before returning, so the next run can start its own.
int run(const std::vector<std::string>& args) {
    testing::internal::CaptureStderr();
    const int status = agipng::run_agipng(args);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    return status;
}

// pngcheck judges the file's structure and libpng its contents. Both use EXPECT because a value is
// returned, so after a failure the caller still goes on with what was decoded.
pngtest::DecodedPng decoded(const std::string& path) {
    EXPECT_EQ(pngtest::pngcheck_complaints(path), "") << path;
    pngtest::DecodedPng png = pngtest::decode_png(testsupport::read_file(path));
    EXPECT_EQ(png.error, "") << path;
    return png;
}

// Three bytes a colour in red, green, blue order, 48 in all, laid out as the decoded palette is
// for a direct comparison.
Bytes ega_palette() {
    Bytes palette;
    for (const auto& colour : agidata::kEgaColours)
        palette.insert(palette.end(), colour.begin(), colour.end());
    return palette;
}

// The indexes of an image of `screen` with each pixel `across` by `down` image pixels.
Bytes scaled_screen(const std::array<std::uint8_t, agidata::kPicturePixels>& screen, int across,
                    int down) {
    Bytes out;
    // The loops run over image pixels and divide back to the screen pixel: at 2x1, image columns 4
    // and 5 both read screen column 2. Only the low four bits are kept, as the image has 16
    // colours.
    for (int y = 0; y < agidata::kPictureHeight * down; ++y) {
        for (int x = 0; x < agidata::kPictureWidth * across; ++x) {
            out.push_back(
                screen[static_cast<std::size_t>(y / down * agidata::kPictureWidth + x / across)] &
                0x0F);
        }
    }
    return out;
}

TEST(DecodedOutput, PicturesShowBothScreensAtEachScale) {
    testsupport::WorkDir dir;
    testsupport::write_file("PIC.3", kFills);
    auto screens = std::make_unique<agidata::PictureScreens>();
    agidata::PictureWorkspace workspace;
    // The expected screens come from the same drawing code that is called here directly, so the
    // comparisons in the loop test scaling and PNG writing; the spot checks at the end test the
    // drawing with fixed values.
    agidata::draw_picture(kFills, *screens, workspace);
    struct ScaleCase {
        std::vector<std::string> options;
        int across;
        int down;
    };
    // A scale gives the height, and the width is twice that: --scale 2 makes 4x2 pixels and an
    // image of 640x336. With both options, --native wins.
    const ScaleCase cases[] = {{{}, 2, 1},
                               {{"--native"}, 1, 1},
                               {{"--scale", "2"}, 4, 2},
                               {{"--scale", "3", "--native"}, 1, 1}};
    for (const ScaleCase& c : cases) {
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--priority", "PIC.3"});
        ASSERT_EQ(run(args), 0);
        // Each round writes the same two file names, so they must be decoded before the next one
        // replaces them.
        const pngtest::DecodedPng visual = decoded("PIC.3.png");
        EXPECT_EQ(visual.width, 160 * c.across);
        EXPECT_EQ(visual.height, 168 * c.down);
        EXPECT_EQ(visual.bit_depth, 4);
        EXPECT_EQ(visual.palette, ega_palette());
        // A picture has no transparent colour, so no alpha values may be present.
        EXPECT_TRUE(visual.alphas.empty());
        EXPECT_EQ(visual.indexes, scaled_screen(screens->visual, c.across, c.down));
        const pngtest::DecodedPng priority = decoded("PIC.3.priority.png");
        EXPECT_EQ(priority.palette, ega_palette());
        EXPECT_EQ(priority.indexes, scaled_screen(screens->priority, c.across, c.down));
    }
    // Spot checks of E3 at 2x1: the border's corner, the inside, the outside.
    ASSERT_EQ(run({"PIC.3", "--priority"}), 0);
    const pngtest::DecodedPng v = decoded("PIC.3.png");
    const pngtest::DecodedPng p = decoded("PIC.3.priority.png");
    EXPECT_EQ(v.indexes[0], 1);
    EXPECT_EQ(v.indexes[1], 1);
    // Image rows are 320 wide: 2 * 320 + 4 is screen pixel (2, 2) inside the box, and + 10 is (5,
    // 2) outside it.
    EXPECT_EQ(v.indexes[2 * 320 + 4], 2);
    EXPECT_EQ(v.indexes[2 * 320 + 10], 15);
    EXPECT_EQ(p.indexes[2 * 320 + 4], 5);
    EXPECT_EQ(p.indexes[100 * 320 + 100], 6);
}

TEST(DecodedOutput, ColoursAbove15ShowTheirLowFourBits) {
    testsupport::WorkDir dir;
    testsupport::write_file("PIC.4", {0xF0, 0x1C, 0xF2, 0xF7, 0xF6, 0x01, 0x01, 0xFF});
    ASSERT_EQ(run({"--native", "--priority", "PIC.4"}), 0);
    // 160 + 1 is pixel (1, 1) at 1x1. The colour bytes 0x1C and 0xF7 must come out as 0x0C and
    // 0x07.
    EXPECT_EQ(decoded("PIC.4.png").indexes[160 + 1], 0x0C);
    EXPECT_EQ(decoded("PIC.4.priority.png").indexes[160 + 1], 0x07);
}

TEST(DecodedOutput, ViewSheetsWithTransparencyAndDescription) {
    testsupport::WorkDir dir;
    testsupport::write_file("VIEW.1", kView);
    // The same view with a description in code page 437: "Opéra ¢ ░".
    Bytes described = kView;
    // The last three bytes are "Hi" and its closing 0; the description ends the view, so a longer
    // one can take its place without moving anything else.
    described.resize(described.size() - 3);
    for (int byte : {0x4F, 0x70, 0x82, 0x72, 0x61, 0x20, 0x9B, 0x20, 0xB0, 0x00}) {
        described.push_back(static_cast<std::uint8_t>(byte));
    }
    testsupport::write_file("VIEW.2", described);
    ASSERT_EQ(run({"VIEW.1", "VIEW.2"}), 0);

    // Three pixels at double width give 6, and two cels of 2 rows with a gap row between them give
    // 5.
    const pngtest::DecodedPng sheet = decoded("VIEW.1.png");
    EXPECT_EQ(sheet.width, 6);
    EXPECT_EQ(sheet.height, 5);
    EXPECT_EQ(sheet.bit_depth, 4);
    // One alpha for each of the 16 colours; only 15, the view's transparent colour, is
    // see-through, and it also fills the gap.
    Bytes alphas(16, 255);
    alphas[15] = 0;
    EXPECT_EQ(sheet.alphas, alphas);
    // Rows 411 / 2ff, a gap row, and the mirrored loop 114 / ff2, each pixel 2x1.
    EXPECT_EQ(sheet.indexes, (Bytes{4,  4,  1,  1, 1, 1, 2, 2, 15, 15, 15, 15, 15, 15, 15,
                                    15, 15, 15, 1, 1, 1, 1, 4, 4,  15, 15, 15, 15, 2,  2}));
    ASSERT_EQ(sheet.texts.size(), 1u);
    EXPECT_EQ(sheet.texts[0].first, "Description");
    EXPECT_EQ(sheet.texts[0].second, "Hi");
    const pngtest::DecodedPng second = decoded("VIEW.2.png");
    ASSERT_EQ(second.texts.size(), 1u);
    // The PNG text is UTF-8: the single bytes 0x82, 0x9B and 0xB0 become two, two and three bytes.
    EXPECT_EQ(second.texts[0].second, "Op\xC3\xA9ra \xC2\xA2 \xE2\x96\x91");
}

TEST(DecodedOutput, AnimationsHaveACelAFrame) {
    testsupport::WorkDir dir;
    testsupport::write_file("VIEW.1", kView);
    // The delay is given in milliseconds, so 250 is stored as the fraction 250/1000 of a second.
    ASSERT_EQ(run({"--animate", "--delay", "250", "--native", "VIEW.1"}), 0);
    for (int loop : {0, 1}) {
        const std::string name = "VIEW.1.loop-" + std::to_string(loop) + ".png";
        EXPECT_EQ(pngtest::pngcheck_complaints(name), "");
        const pngtest::Animation animation = pngtest::decode_apng(testsupport::read_file(name));
        ASSERT_EQ(animation.error, "") << name;
        // This must stop the test on failure, because the checks below index the first frame and
        // its delay.
        ASSERT_EQ(animation.frames.size(), 1u) << name;
        // In an APNG, 0 plays means that it repeats without end.
        EXPECT_EQ(animation.plays, 0u);
        EXPECT_EQ(animation.delay_numerators[0], 250);
        EXPECT_EQ(animation.delay_denominators[0], 1000);
        // The mirrored loop reverses each row by itself: 4 1 1 becomes 1 1 4, and 2 15 15 becomes
        // 15 15 2.
        EXPECT_EQ(animation.frames[0].indexes,
                  loop == 0 ? (Bytes{4, 1, 1, 2, 15, 15}) : (Bytes{1, 1, 4, 15, 15, 2}));
        EXPECT_EQ(animation.frames[0].alphas.back(), 0);
    }
}

TEST(DecodedOutput, FramesAlignBottomLeftOnTheLargestCel) {
    testsupport::WorkDir dir;
    // One loop: a 2x1 cel and a 1x3 cel.
    testsupport::write_file(
        "VIEW.8", {0x00, 0x00, 0x01, 0x00, 0x00, 0x07, 0x00, 0x02, 0x05, 0x00, 0x0A, 0x00, 0x02,
                   0x01, 0x0f, 0x12, 0x00, 0x01, 0x03, 0x0f, 0x21, 0x00, 0x31, 0x00, 0x41, 0x00});
    // The frame size takes the larger width and the larger height, each from a different cel, and
    // so becomes 2x3, bigger than either.
    ASSERT_EQ(run({"--animate", "--native", "VIEW.8"}), 0);
    const pngtest::Animation animation =
        pngtest::decode_apng(testsupport::read_file("VIEW.8.loop-0.png"));
    ASSERT_EQ(animation.error, "");
    ASSERT_EQ(animation.frames.size(), 2u);
    EXPECT_EQ(animation.delay_numerators[1], 100);  // the default delay
    // The low cel fills the bottom row under two transparent rows, while the narrow one fills the
    // left column; the space around them gets colour 15.
    EXPECT_EQ(animation.frames[0].indexes, (Bytes{15, 15, 15, 15, 1, 1}));
    EXPECT_EQ(animation.frames[1].indexes, (Bytes{2, 15, 3, 15, 4, 15}));
    // The default image, for viewers without APNG, is cel 0.
    EXPECT_EQ(decoded("VIEW.8.loop-0.png").indexes, (Bytes{15, 15, 15, 15, 1, 1}));
}

TEST(DecodedOutput, SampleGamesDecode) {
    testsupport::WorkDir dir;
    for (const char* game : {"v2", "v3"}) {
        // The pictures and views of a game go through one run into one folder, named after the
        // game.
        std::vector<std::string> args = {"--priority", "--animate", "-o", game};
        for (const char* kind : {"pic", "view"}) {
            for (const auto& entry :
                 fs::directory_iterator(fs::path(EXAMPLES_DIR) / game / "expected" / kind)) {
                args.push_back(entry.path().string());
            }
        }
        ASSERT_EQ(run(args), 0) << game;
        // The animations are in this folder too; for them this decodes the default image.
        for (const auto& entry : fs::directory_iterator(game)) {
            const pngtest::DecodedPng png = decoded(entry.path().string());
            EXPECT_GT(png.width, 0) << entry.path();
        }
    }
    // The v2 game's view 1: three 8x6 cels in a row, 2x1 pixels, 1 pixel apart.
    const pngtest::DecodedPng view = decoded("v2/VIEW.1.png");
    // That is 48 for the cels and 2 for the gaps, 50 in all: a gap stays one image pixel wide
    // although cel pixels are two wide.
    EXPECT_EQ(view.width, 3 * 16 + 2);
    EXPECT_EQ(view.height, 6);
}

}  // namespace
