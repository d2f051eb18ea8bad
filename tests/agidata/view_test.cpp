// View decoding and the sheet and frame layouts: the worked examples, every kind of damaged
// view, mirroring per loop.
#include "agidata/view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agidata/view_sheet.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using agidata::ViewProblem;

// A cel's rows as hex digits, one per pixel, rows joined by '/'.
std::string rows_of(const agidata::ViewCel& cel) {
    std::string text;
    for (int y = 0; y < cel.height; ++y) {
        if (y > 0) text += '/';
        for (int x = 0; x < cel.width; ++x) {
            text += "0123456789abcdef"[cel.pixels[static_cast<std::size_t>(y * cel.width + x)]];
        }
    }
    return text;
}

// Reads from a copy of exactly the bytes given, so that the sanitizers see any read past them.
agidata::ViewReading read(const Bytes& bytes, agidata::View& view,
                          std::size_t max_pixels = agidata::kViewPixelLimit) {
    const Bytes copy(bytes);
    return agidata::read_view(copy, view, max_pixels);
}

const Bytes kV1 = {0x00, 0x00, 0x02, 0x17, 0x00, 0x09, 0x00, 0x0c, 0x00, 0x01, 0x06, 0x00, 0x01,
                   0x03, 0x00, 0x03, 0x02, 0x8f, 0x41, 0x12, 0x00, 0x21, 0x00, 0x48, 0x69, 0x00};

TEST(View, WorkedExamples) {
    agidata::View view;
    ASSERT_EQ(read(kV1, view).problem, ViewProblem::none);
    ASSERT_EQ(view.loops.size(), 2u);
    ASSERT_EQ(view.loops[0].cels.size(), 1u);
    ASSERT_EQ(view.loops[1].cels.size(), 1u);
    EXPECT_EQ(rows_of(view.loops[0].cels[0]), "411/2ff");
    EXPECT_FALSE(view.loops[0].cels[0].mirrored);
    EXPECT_EQ(rows_of(view.loops[1].cels[0]), "114/ff2");
    EXPECT_TRUE(view.loops[1].cels[0].mirrored);
    EXPECT_EQ(view.loops[1].cels[0].transparent, 15);
    EXPECT_EQ(std::string(view.description.begin(), view.description.end()), "Hi");

    // V3: a run of length 0 paints nothing; the rest of the row is transparent.
    ASSERT_EQ(read({0x00, 0x00, 0x01, 0x00, 0x00, 0x07, 0x00, 0x01, 0x03, 0x00, 0x04, 0x01, 0x05,
                    0x50, 0x32, 0x00},
                   view)
                  .problem,
              ViewProblem::none);
    EXPECT_EQ(rows_of(view.loops[0].cels[0]), "3355");
    EXPECT_TRUE(view.description.empty());
}

struct DamagedCase {
    const char* name;
    Bytes bytes;
    ViewProblem problem;
    int loop;
    int cel;
};

TEST(View, DamagedViewsNameTheLoopTheCelAndTheProblem) {
    // A view of one loop whose one cel (at 10) has the size and row bytes given.
    auto one_cel = [](std::uint8_t width, std::uint8_t height, const Bytes& rows) {
        Bytes bytes = {0x00, 0x00, 0x01, 0x00,  0x00,   0x07, 0x00,
                       0x01, 0x03, 0x00, width, height, 0x0f};
        for (std::uint8_t byte : rows) bytes.push_back(byte);
        return bytes;
    };
    const DamagedCase cases[] = {
        {"V2: a run longer than the row", one_cel(2, 1, {0x13, 0x00}), ViewProblem::run_past_width,
         0, 0},
        {"runs that add up past the row", one_cel(2, 1, {0x11, 0x12, 0x00}),
         ViewProblem::run_past_width, 0, 0},
        {"the last row without its 00", one_cel(2, 2, {0x12, 0x00, 0x12}),
         ViewProblem::rows_cut_short, 0, 0},
        {"no rows at all", one_cel(2, 1, {}), ViewProblem::rows_cut_short, 0, 0},
        {"width 0", one_cel(0, 1, {0x00}), ViewProblem::empty_cel, 0, 0},
        {"height 0", one_cel(2, 0, {}), ViewProblem::empty_cel, 0, 0},
        {"a cel header cut short",
         {0x00, 0x00, 0x01, 0x00, 0x00, 0x07, 0x00, 0x01, 0x03, 0x00, 0x02, 0x01},
         ViewProblem::cel_outside,
         0,
         0},
        {"a cel offset past the end",
         {0x00, 0x00, 0x01, 0x00, 0x00, 0x07, 0x00, 0x01, 0x40, 0x00},
         ViewProblem::cel_outside,
         0,
         0},
        {"a loop's cel offsets cut short",
         {0x00, 0x00, 0x01, 0x00, 0x00, 0x07, 0x00, 0x02, 0x05, 0x00, 0x07},
         ViewProblem::loop_outside,
         0,
         -1},
        {"a loop offset past the end",
         {0x00, 0x00, 0x02, 0x00, 0x00, 0x09, 0x00, 0x30, 0x00, 0x01, 0x03, 0x00, 0x01, 0x01, 0x0f,
          0x11, 0x00},
         ViewProblem::loop_outside,
         1,
         -1},
        {"a loop without cels",
         {0x00, 0x00, 0x01, 0x00, 0x00, 0x07, 0x00, 0x00},
         ViewProblem::no_cels,
         0,
         -1},
        {"no loops", {0x01, 0x01, 0x00, 0x00, 0x00}, ViewProblem::no_loops, -1, -1},
        {"a header of 4 bytes", {0x01, 0x01, 0x01, 0x00}, ViewProblem::header_cut_short, -1, -1},
        {"loop offsets cut short",
         {0x01, 0x01, 0x02, 0x00, 0x00, 0x07, 0x00, 0x07},
         ViewProblem::header_cut_short,
         -1,
         -1},
        {"AGI256",
         {0x0f, 0xf0, 0x01, 0x00, 0x00, 0x07, 0x00, 0x01, 0x03, 0x00, 0x01, 0x01, 0x0f, 0x05, 0x00},
         ViewProblem::agi256,
         -1,
         -1},
    };
    for (const DamagedCase& c : cases) {
        agidata::View view;
        const agidata::ViewReading reading = read(c.bytes, view);
        EXPECT_EQ(reading.problem, c.problem) << c.name;
        EXPECT_EQ(reading.loop, c.loop) << c.name;
        EXPECT_EQ(reading.cel, c.cel) << c.name;
    }
}

// A view of `loops` loops whose every loop points at one 2x1 cel with the flag byte given.
Bytes shared_cel_view(int loops, std::uint8_t flags) {
    Bytes bytes = {0x00, 0x00, static_cast<std::uint8_t>(loops), 0x00, 0x00};
    const std::size_t loop_at = 5 + 2 * static_cast<std::size_t>(loops);
    for (int l = 0; l < loops; ++l) {
        const std::size_t at = loop_at + 3 * static_cast<std::size_t>(l);
        bytes.insert(bytes.end(),
                     {static_cast<std::uint8_t>(at), static_cast<std::uint8_t>(at >> 8)});
    }
    const std::size_t cel_at = loop_at + 3 * static_cast<std::size_t>(loops);
    for (int l = 0; l < loops; ++l) {
        const std::size_t relative = cel_at - (loop_at + 3 * static_cast<std::size_t>(l));
        bytes.insert(bytes.end(), {0x01, static_cast<std::uint8_t>(relative), 0x00});
    }
    bytes.insert(bytes.end(), {0x02, 0x01, flags, 0x41, 0x00});
    return bytes;
}

TEST(View, MirroringIsDecidedPerLoop) {
    agidata::View view;
    // Flagged, naming loop 1: loop 1 shows it as stored, every other loop mirrored; loops 8 and
    // past cannot be named by three bits and always mirror.
    ASSERT_EQ(read(shared_cel_view(10, 0x80 | 0x10 | 0x0f), view).problem, ViewProblem::none);
    for (int l = 0; l < 10; ++l) {
        const agidata::ViewCel& cel = view.loops[static_cast<std::size_t>(l)].cels[0];
        EXPECT_EQ(rows_of(cel), l == 1 ? "4f" : "f4") << l;
        EXPECT_EQ(cel.mirrored, l != 1) << l;
    }
    // Not flagged: never mirrored, whatever loop bits 4-6 name.
    ASSERT_EQ(read(shared_cel_view(3, 0x30 | 0x0f), view).problem, ViewProblem::none);
    for (const agidata::ViewLoop& loop : view.loops) EXPECT_EQ(rows_of(loop.cels[0]), "4f");
}

TEST(View, CelOffsetsAddUpIn16Bits) {
    // The loop header at 12 names its cel at 12 + 0xFFFB, which is 7 in 16 bits: before the
    // loop header. The cel is 1x1, transparent 15, its row one pixel of colour 3.
    const Bytes bytes = {0x00, 0x00, 0x01, 0x00, 0x00, 0x0C, 0x00, 0x01,
                         0x01, 0x0f, 0x31, 0x00, 0x01, 0xFB, 0xFF};
    agidata::View view;
    ASSERT_EQ(read(bytes, view).problem, ViewProblem::none);
    EXPECT_EQ(rows_of(view.loops[0].cels[0]), "3");
}

TEST(View, DescriptionEndsAtItsZeroOrTheEndOfTheFile) {
    Bytes bytes = kV1;
    bytes.pop_back();  // "Hi" without its 0
    agidata::View view;
    ASSERT_EQ(read(bytes, view).problem, ViewProblem::none);
    EXPECT_EQ(std::string(view.description.begin(), view.description.end()), "Hi");
    bytes[3] = 0x40;  // an offset past the end: no description
    ASSERT_EQ(read(bytes, view).problem, ViewProblem::none);
    EXPECT_TRUE(view.description.empty());
}

TEST(View, PixelLimitStopsViewsThatRepeatOneLargeCel) {
    agidata::View view;
    const Bytes bytes = shared_cel_view(10, 0x0f);
    EXPECT_EQ(read(bytes, view, 20).problem, ViewProblem::none);  // 10 uses of 2 pixels
    const agidata::ViewReading reading = read(bytes, view, 19);
    EXPECT_EQ(reading.problem, ViewProblem::too_large);
    EXPECT_EQ(reading.loop, 9);
    EXPECT_EQ(reading.cel, 0);
}

// An image's pixels as hex digits, 't' for the transparent index, rows joined by '/'.
std::string image_of(const agidata::ViewImage& image) {
    std::string text;
    for (int y = 0; y < image.height; ++y) {
        if (y > 0) text += '/';
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t p = image.pixels[static_cast<std::size_t>(y * image.width + x)];
            text += p == image.transparent ? 't' : "0123456789abcdefg"[p];
        }
    }
    return text;
}

TEST(ViewSheet, LoopsInRowsCelsBottomLeftInBoxesOnePixelApart) {
    agidata::View view;
    ASSERT_EQ(read(kV1, view).problem, ViewProblem::none);
    agidata::ViewImage sheet;
    ASSERT_TRUE(agidata::lay_out_sheet(view, {2, 1}, sheet));
    EXPECT_EQ(sheet.transparent, 15);
    EXPECT_EQ(image_of(sheet), "441111/22tttt/tttttt/111144/tttt22");

    // Cels of different sizes: loop 0 holds a 1x1 and a 3x2 cel, loop 1 a 2x1 cel.
    const Bytes sizes = {0x00, 0x00, 0x02, 0x00, 0x00, 0x09, 0x00, 0x0E, 0x00,
                         // loop 0 at 9: cels at 9 + 8 = 17 and 9 + 13 = 22
                         0x02, 0x08, 0x00, 0x0D, 0x00,
                         // loop 1 at 14: a cel at 14 + 17 = 31
                         0x01, 0x11, 0x00,
                         // 17: 1x1, colour 1
                         0x01, 0x01, 0x0f, 0x11, 0x00,
                         // 22: 3x2, rows 222 and 3t3
                         0x03, 0x02, 0x0f, 0x23, 0x00, 0x31, 0xf1, 0x31, 0x00,
                         // 31: 2x1, colour 4
                         0x02, 0x01, 0x0f, 0x42, 0x00};
    ASSERT_EQ(read(sizes, view).problem, ViewProblem::none);
    ASSERT_TRUE(agidata::lay_out_sheet(view, {1, 1}, sheet));
    // Boxes 3x2, two columns, two rows, 1 pixel apart: 7x5.
    EXPECT_EQ(image_of(sheet), "tttt222/1ttt3t3/ttttttt/ttttttt/44ttttt");

    ASSERT_TRUE(agidata::lay_out_sheet(view, {2, 2}, sheet));
    EXPECT_EQ(sheet.width, 2 * 6 + 1);
    EXPECT_EQ(sheet.height, 2 * 4 + 1);
    EXPECT_FALSE(agidata::lay_out_sheet(view, {2, 2}, sheet, 13 * 9 - 1));
}

TEST(ViewSheet, TransparentIndexWhenCelsDisagree) {
    // Cels with transparent 15 and 0 share no index: the lowest colour no cel shows stands for
    // both; when every colour is shown, index 16.
    auto two_cels = [](std::uint8_t second_flags, Bytes second_rows) {
        Bytes bytes = {
            0x00, 0x00, 0x01, 0x00, 0x00, 0x07, 0x00, 0x02, 0x05,
            0x00, 0x0A, 0x00, 0x02, 0x01, 0x0f, 0x01, 0x00};  // 2x1: colour 0, then transparent 15
        bytes.insert(bytes.end(), {0x02, 0x01, second_flags});
        bytes.insert(bytes.end(), second_rows.begin(), second_rows.end());
        return bytes;
    };
    agidata::View view;
    agidata::ViewImage sheet;
    ASSERT_EQ(read(two_cels(0x00, {0xf1, 0x00}), view).problem, ViewProblem::none);
    ASSERT_TRUE(agidata::lay_out_sheet(view, {1, 1}, sheet));
    EXPECT_EQ(sheet.transparent, 1);
    EXPECT_EQ(image_of(sheet), "0ttft");

    // The second cel shows 1-14 and 15 in a 15-pixel row: all 16 colours are shown.
    Bytes all_colours;
    for (int colour = 1; colour < 16; ++colour)
        all_colours.push_back(static_cast<std::uint8_t>(colour << 4 | 1));
    all_colours.push_back(0x00);
    Bytes bytes = two_cels(0x00, all_colours);
    bytes[17] = 15;  // the second cel's width
    ASSERT_EQ(read(bytes, view).problem, ViewProblem::none);
    ASSERT_TRUE(agidata::lay_out_sheet(view, {1, 1}, sheet));
    EXPECT_EQ(sheet.transparent, 16);
    EXPECT_EQ(image_of(sheet), "0" + std::string(15, 't') + "123456789abcdef");
}

TEST(ViewSheet, FramesShareACanvasAndATransparentIndex) {
    agidata::View view;
    // One loop: a 2x1 cel and a 1x3 cel; the canvas is 2x3, each cel at its bottom left.
    const Bytes bytes = {0x00, 0x00, 0x01, 0x00, 0x00, 0x07, 0x00, 0x02, 0x05,
                         0x00, 0x0A, 0x00, 0x02, 0x01, 0x0f, 0x12, 0x00, 0x01,
                         0x03, 0x0f, 0x21, 0x00, 0x31, 0x00, 0x41, 0x00};
    ASSERT_EQ(read(bytes, view).problem, ViewProblem::none);
    std::vector<agidata::ViewImage> frames;
    ASSERT_TRUE(agidata::lay_out_frames(view.loops[0], {1, 1}, frames));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(image_of(frames[0]), "tt/tt/11");
    EXPECT_EQ(image_of(frames[1]), "2t/3t/4t");
    ASSERT_TRUE(agidata::lay_out_frames(view.loops[0], {2, 1}, frames));
    EXPECT_EQ(image_of(frames[1]), "22tt/33tt/44tt");
    EXPECT_FALSE(agidata::lay_out_frames(view.loops[0], {2, 1}, frames, 2 * 12 - 1));
    EXPECT_TRUE(frames.empty());
}

}  // namespace
