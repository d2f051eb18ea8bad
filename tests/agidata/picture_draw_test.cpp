// Picture drawing: the worked examples and each command's edge cases, as tables of the pixels
// that differ from the blank screens.
#include "agidata/picture_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Pixel {
    int x;
    int y;
    int value;
    friend bool operator==(const Pixel&, const Pixel&) = default;
    // Rows first, then columns, the same order in which changed() scans a screen. The two must
    // agree, because the lists are compared element by element.
    friend bool operator<(const Pixel& a, const Pixel& b) {
        return std::tie(a.y, a.x, a.value) < std::tie(b.y, b.x, b.value);
    }
};

// GoogleTest finds this by argument-dependent lookup when it prints a failed comparison, so it has
// to stay in the namespace of Pixel.
void PrintTo(const Pixel& p, std::ostream* os) {
    *os << "(" << p.x << "," << p.y << ")=" << p.value;
}

// Lets the tables list pixels in drawing order. Duplicates are kept, so a pixel listed twice in an
// expected table fails: changed() reports each position once.
std::vector<Pixel> sorted(std::vector<Pixel> pixels) {
    std::sort(pixels.begin(), pixels.end());
    return pixels;
}

// Every pixel of `screen` that differs from `blank`, in row order.
std::vector<Pixel> changed(const std::array<std::uint8_t, agidata::kPicturePixels>& screen,
                           int blank) {
    std::vector<Pixel> pixels;
    for (int y = 0; y < agidata::kPictureHeight; ++y) {
        for (int x = 0; x < agidata::kPictureWidth; ++x) {
            const int value = screen[static_cast<std::size_t>(y * agidata::kPictureWidth + x)];
            // A pixel drawn in the blank value cannot be told from an untouched one, so drawing in
            // visual colour 15 or priority 4 leaves no entry.
            if (value != blank) pixels.push_back({x, y, value});
        }
    }
    return pixels;
}

// The differences from the blank screens, which are 15 on the visual screen and 4 on the priority
// screen, each list in row order.
struct Drawn {
    std::vector<Pixel> visual;
    std::vector<Pixel> priority;
};

// Draws from a copy of exactly the bytes given, so that the sanitizers see any read past them.
Drawn draw(const Bytes& commands) {
    auto screens = std::make_unique<agidata::PictureScreens>();
    agidata::PictureWorkspace workspace;
    const Bytes copy(commands);
    agidata::draw_picture(copy, *screens, workspace);
    return {changed(screens->visual, 15), changed(screens->priority, 4)};
}

// For shapes drawn in one colour: gives every point the same value and keeps the order of the
// points.
std::vector<Pixel> with_value(std::vector<std::pair<int, int>> points, int value) {
    std::vector<Pixel> pixels;
    for (auto [x, y] : points) pixels.push_back({x, y, value});
    return pixels;
}

// The pixel lists may be in any order, since check() sorts them. An empty list means that the
// screen must stay blank.
struct DrawCase {
    const char* name;
    Bytes commands;
    std::vector<Pixel> visual;
    std::vector<Pixel> priority;
};

// Both screens are compared for every case, so a visual-only case also proves that the priority
// screen was left alone.
void check(const std::vector<DrawCase>& cases) {
    for (const DrawCase& c : cases) {
        const Drawn drawn = draw(c.commands);
        EXPECT_EQ(drawn.visual, sorted(c.visual)) << c.name;
        EXPECT_EQ(drawn.priority, sorted(c.priority)) << c.name;
    }
}

// E1 shows why a line and its reverse differ. From (10,10) to (14,12) y moves half a pixel per
// step, and halves round away from the start: the first step reaches (11,11). Drawn from the other
// end, the same rule gives (13,11) and (11,10) instead of (13,12) and (11,11).
TEST(PictureDraw, WorkedExamples) {
    // In the pen byte the low three bits are the size, 0x10 selects the rectangle and 0x20 the
    // splatter: 0x12 is a rectangle of size 2, 0x23 a splattered circle of size 3. A splatter pen
    // takes a texture byte before each point, so 0x4A in E5 is a texture and the point is (80,80).
    check({
        {"E1 line",
         {0xF0, 0x04, 0xF6, 0x0A, 0x0A, 0x0E, 0x0C, 0xFF},
         with_value({{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}}, 4),
         {}},
        {"E1 its reverse",
         {0xF0, 0x04, 0xF6, 0x0E, 0x0C, 0x0A, 0x0A, 0xFF},
         with_value({{14, 12}, {13, 11}, {12, 11}, {11, 10}, {10, 10}}, 4),
         {}},
        {"E2 single points, last pixel, relative step off the screen",
         {0xF0, 0x01, 0xF6, 0x9F, 0xA7, 0xF7, 0x02, 0x05, 0xD0, 0x30, 0xFF},
         with_value({{159, 167}, {0, 5}, {1, 5}, {2, 5}, {159, 5}}, 1),
         {}},
        {"E4 pens at the edges",
         {0xF0, 0x00, 0xF9, 0x12, 0xFA, 0x9F, 0xA7, 0xF9, 0x02, 0xFA, 0x00, 0x00, 0xF9, 0x01, 0xFA,
          0x50, 0x50, 0xFF},
         with_value(
             {// rectangle size 2 at (159,167)
              {158, 163},
              {159, 163},
              {158, 164},
              {159, 164},
              {158, 165},
              {159, 165},
              {158, 166},
              {159, 166},
              {158, 167},
              {159, 167},
              // circle size 2 at (0,0)
              {1, 0},
              {0, 1},
              {1, 1},
              {2, 1},
              {0, 2},
              {1, 2},
              {2, 2},
              {0, 3},
              {1, 3},
              {2, 3},
              {1, 4},
              // circle size 1 at (80,80)
              {79, 80},
              {80, 80}},
             0),
         {}},
        {"E5 splatter",
         {0xF0, 0x00, 0xF9, 0x23, 0xFA, 0x4A, 0x50, 0x50, 0xFF},
         with_value({{80, 77}, {78, 79}, {80, 79}, {80, 80}, {78, 81}, {79, 83}}, 0),
         {}},
    });
}

// The corner command traces the border as x = 4, y = 4, x = 0, y = 0 from (0,0), which closes the
// box, so neither fill can leak through it.
TEST(PictureDraw, WorkedExampleOfFills) {
    // E3: the border of the box (0,0)-(4,4), a fill inside with both screens, a fill outside
    // with the priority screen only, and a fill with visual colour 15 that does nothing.
    const Bytes commands = {0xF0, 0x01, 0xF2, 0x03, 0xF5, 0x00, 0x00, 0x04, 0x04, 0x00, 0x00,
                            0xF0, 0x02, 0xF2, 0x05, 0xF8, 0x02, 0x02, 0xF1, 0xF2, 0x06, 0xF8,
                            0x0A, 0x0A, 0xF0, 0x0F, 0xF2, 0x07, 0xF8, 0x0A, 0x0A, 0xFF};
    std::vector<Pixel> visual;
    std::vector<Pixel> priority;
    for (int y = 0; y < agidata::kPictureHeight; ++y) {
        for (int x = 0; x < agidata::kPictureWidth; ++x) {
            const bool inside_box = x <= 4 && y <= 4;
            const bool border = inside_box && (x == 0 || x == 4 || y == 0 || y == 4);
            if (border) {
                visual.push_back({x, y, 1});
                priority.push_back({x, y, 3});
            } else if (inside_box) {
                visual.push_back({x, y, 2});
                priority.push_back({x, y, 5});
            } else {
                // The second fill runs with the visual screen off, so outside the box the visual
                // screen stays blank and has no entry here.
                priority.push_back({x, y, 6});
            }
        }
    }
    // Checks the table built above, not the drawing: each of the 160 * 168 = 26,880 pixels has a
    // priority entry, and 25 of them belong to the box.
    ASSERT_EQ(priority.size() - 25, 26855u);
    check({{"E3", commands, visual, priority}});
}

// Bytes from 0xF0 up end a list of coordinates, but the operand of a colour command is taken
// whatever its value: in F0 FF the colour is 255 and the picture does not end. Drawing starts with
// both screens off, so a line before the first colour command leaves nothing behind.
TEST(PictureDraw, ReadingTheCommands) {
    // In the step off the top, 0x0D moves y from 2 by -5: the line stops at y = 0, but the
    // position carried on is 253. The next step of +3 gives 256, which is not wrapped to 0; both
    // ends clamp to 167, and the single pixel (5,167) results. A wrapped end would have drawn the
    // whole column.
    check({
        {"one-point line", {0xF0, 0x03, 0xF6, 0x00, 0x00, 0xFF}, {{0, 0, 3}}, {}},
        {"one-point line off the screen is not drawn",
         {0xF0, 0x03, 0xF6, 0xA0, 0xA8, 0xFF},
         {},
         {}},
        {"relative lines without steps", {0xF0, 0x02, 0xF7, 0x03, 0x04, 0xFF}, {{3, 4, 2}}, {}},
        {"corners without turns", {0xF0, 0x02, 0xF5, 0x03, 0x04, 0xFF}, {{3, 4, 2}}, {}},
        {"a lone x is dropped and the next byte is a command",
         {0xF0, 0x02, 0xF6, 0x05, 0x05, 0x07, 0xF0, 0x03, 0xF6, 0x09, 0x09, 0xFF},
         {{5, 5, 2}, {9, 9, 3}},
         {}},
        {"unknown bytes are skipped",
         {0xFB, 0xFC, 0xFD, 0xFE, 0x12, 0xF0, 0x05, 0xF6, 0x01, 0x01, 0xFF},
         {{1, 1, 5}},
         {}},
        {"a stream without FF draws what was read",
         {0xF0, 0x05, 0xF6, 0x01, 0x01, 0x02, 0x02},
         {{1, 1, 5}, {2, 2, 5}},
         {}},
        {"bytes after FF are ignored", {0xF0, 0x05, 0xFF, 0xF6, 0x01, 0x01}, {}, {}},
        {"a colour command cut off changes nothing", {0xF6, 0x01, 0x01, 0xF0}, {}, {}},
        {"a one-byte operand takes a command byte",
         {0xF0, 0xFF, 0xF6, 0x01, 0x01},
         {{1, 1, 255}},
         {}},
        {"colours above 15 are kept whole",
         {0xF0, 0x1C, 0xF6, 0x01, 0x01, 0xFF},
         {{1, 1, 0x1C}},
         {}},
        {"drawing off", {0xF0, 0x01, 0xF1, 0xF2, 0x02, 0xF3, 0xF6, 0x01, 0x01, 0xFF}, {}, {}},
        {"priority only", {0xF2, 0x07, 0xF6, 0x02, 0x02, 0xFF}, {}, {{2, 2, 7}}},
        {"corners, y first",
         {0xF0, 0x02, 0xF4, 0x0A, 0x0A, 0x0C, 0x0E, 0x0C, 0xFF},
         with_value({{10, 10}, {10, 11}, {10, 12}, {11, 12}, {12, 12}, {13, 12}, {14, 12}}, 2),
         {}},
        {"corners, x first, past the right edge",
         {0xF0, 0x02, 0xF5, 0x9D, 0x03, 0xEF, 0x05, 0xFF},
         with_value({{157, 3}, {158, 3}, {159, 3}, {159, 4}, {159, 5}}, 2),
         {}},
        {"relative step off the top, then back from y = 253",
         {0xF0, 0x01, 0xF7, 0x05, 0x02, 0x0D, 0x03, 0xFF},
         with_value({{5, 2}, {5, 1}, {5, 0}, {5, 167}}, 1),
         {}},
        {"lines clamp their ends to the screen",
         {0xF0, 0x01, 0xF6, 0xEF, 0xA5, 0x9D, 0xEF, 0xFF},
         with_value({{159, 165}, {158, 166}, {157, 167}}, 1),
         {}},
    });
}

// The pixels of the line (x1,y1)-(x2,y2) by the rounding rule: the longer axis steps by one,
// the other moves by k*m/n rounded to the nearest, halves away from the start.
std::vector<Pixel> line_by_rounding(int x1, int y1, int x2, int y2, int value) {
    x1 = std::clamp(x1, 0, 159);
    x2 = std::clamp(x2, 0, 159);
    y1 = std::clamp(y1, 0, 167);
    y2 = std::clamp(y2, 0, 167);
    // Lengths are kept apart from directions, so that the division below works on non-negative
    // numbers.
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    const int n = std::max(dx, dy);
    std::vector<Pixel> pixels;
    // A line of one point has no longer axis; without this return the division by 2 * n would
    // divide by zero.
    if (n == 0) return {{x1, y1, value}};
    for (int k = 0; k <= n; ++k) {
        // Integer form of k*m/n + 1/2, rounded down. With dy = 2 and n = 4, k = 1 gives (4 + 4) /
        // 8 = 1, so a half counts as a whole step. The sign is applied afterwards, which makes
        // halves go away from the start in both directions.
        const Pixel p{x1 + sx * ((2 * k * dx + n) / (2 * n)),
                      y1 + sy * ((2 * k * dy + n) / (2 * n)), value};
        if (std::find(pixels.begin(), pixels.end(), p) == pixels.end()) pixels.push_back(p);
    }
    return pixels;
}

TEST(PictureDraw, LinesInEveryDirectionMatchTheRoundingRule) {
    std::vector<std::pair<int, int>> ends;
    // The eight directions and the slopes between them, from (80, 84).
    for (int dx : {-7, -3, -1, 0, 1, 3, 7}) {
        // The ends reach 63 columns and 77 rows from the centre, so all of them lie on the screen
        // and nothing is clamped. The pair 0, 0 adds a line of one point.
        for (int dy : {-7, -3, -1, 0, 1, 3, 7}) ends.push_back({80 + dx * 9, 84 + dy * 11});
    }
    // A fixed seed gives the same lines on every run, so a failure can be repeated.
    std::mt19937 random(16);
    std::vector<std::array<int, 4>> lines;
    for (auto [x, y] : ends) lines.push_back({80, 84, x, y});
    for (int i = 0; i < 300; ++i) {
        // Values below 240 stay under 0xF0 and are read as coordinates, not commands. Those above
        // 159 or 167 exercise the clamping.
        lines.push_back({static_cast<int>(random() % 240), static_cast<int>(random() % 240),
                         static_cast<int>(random() % 240), static_cast<int>(random() % 240)});
    }
    for (const auto& l : lines) {
        const Bytes commands = {0xF0,
                                0x01,
                                0xF6,
                                static_cast<std::uint8_t>(l[0]),
                                static_cast<std::uint8_t>(l[1]),
                                static_cast<std::uint8_t>(l[2]),
                                static_cast<std::uint8_t>(l[3])};
        std::vector<Pixel> expected = line_by_rounding(l[0], l[1], l[2], l[3], 1);
        // The start point is plotted unclamped first: off the screen it is not drawn.
        if (l[0] <= 159 && l[1] <= 167 &&
            std::find(expected.begin(), expected.end(), Pixel{l[0], l[1], 1}) == expected.end()) {
            expected.push_back({l[0], l[1], 1});
        }
        // The expected pixels run along the line, so they are sorted into the row order of draw().
        EXPECT_EQ(draw(commands).visual, sorted(expected))
            << l[0] << "," << l[1] << " - " << l[2] << "," << l[3];
    }
}

// A fill spreads over blank pixels of one deciding screen: the visual one if it is on, otherwise
// the priority one. A colour equal to that screen's blank value fills nothing.
TEST(PictureDraw, Fills) {
    std::vector<Pixel> left_of_line;
    std::vector<Pixel> line;
    std::vector<Pixel> everywhere_2;
    std::vector<Pixel> everywhere_6;
    for (int y = 0; y < 168; ++y) {
        // The fill starts at (0,0) and the line at x = 5 runs from the top row to the bottom one,
        // so exactly columns 0 to 4 are filled and the white area to the right stays.
        for (int x = 0; x < 5; ++x) left_of_line.push_back({x, y, 2});
        line.push_back({5, y, 1});
        for (int x = 0; x < 160; ++x) {
            everywhere_2.push_back({x, y, 2});
            everywhere_6.push_back({x, y, 6});
        }
    }
    std::vector<Pixel> line_and_left = line;
    line_and_left.insert(line_and_left.end(), left_of_line.begin(), left_of_line.end());
    // A priority line that the visual fill does not see, painted over on the priority screen.
    std::vector<Pixel> priority_after_both = everywhere_6;

    // In the case with both screens, the priority line at y = 5 does not stop the fill, because
    // the visual screen has no line there; the fill then writes 6 over the line's 3 as well.
    check({
        {"the fill meets the screen's edges and a line",
         {0xF0, 0x01, 0xF6, 0x05, 0x00, 0x05, 0xA7, 0xF0, 0x02, 0xF8, 0x00, 0x00, 0xFF},
         line_and_left,
         {}},
        {"the start off the screen fills nothing",
         {0xF0, 0x02, 0xF8, 0xA0, 0x00, 0x00, 0xA8, 0xFF},
         {},
         {}},
        {"the start on a drawn pixel fills nothing",
         {0xF0, 0x01, 0xF6, 0x05, 0x05, 0xF0, 0x02, 0xF8, 0x05, 0x05, 0xFF},
         {{5, 5, 1}},
         {}},
        {"with both screens only the visual one decides",
         {0xF2, 0x03, 0xF6, 0x00, 0x05, 0x9F, 0x05, 0xF0, 0x02, 0xF2, 0x06, 0xF8, 0x50, 0x50, 0xFF},
         everywhere_2,
         priority_after_both},
        {"visual colour 15 fills nothing, with priority on too",
         {0xF0, 0x0F, 0xF2, 0x06, 0xF8, 0x50, 0x50, 0xFF},
         {},
         {}},
        {"priority colour 4 with visual off fills nothing",
         {0xF2, 0x04, 0xF8, 0x50, 0x50, 0xFF},
         {},
         {}},
        {"both screens off fill nothing", {0xF8, 0x50, 0x50, 0xFF}, {}, {}},
        {"a lone x after a fill point is dropped",
         {0xF0, 0x02, 0xF8, 0x50, 0x50, 0x07, 0xFF},
         everywhere_2,
         {}},
    });
}

// The low four bits of 0x1F are 15, the blank colour. If the colour were cut to four bits, the
// first fill would do nothing and the second would take the screen.
TEST(PictureDraw, AColourAbove15IsKeptAndNotFilledAgain) {
    // Visual 0x1F fills the screen; a second fill at 0x12 finds nothing of colour 15 left.
    const Drawn drawn = draw({0xF0, 0x1F, 0xF8, 0x00, 0x00, 0xF0, 0x12, 0xF8, 0x10, 0x10, 0xFF});
    ASSERT_EQ(drawn.visual.size(), agidata::kPicturePixels);
    EXPECT_TRUE(std::all_of(drawn.visual.begin(), drawn.visual.end(),
                            [](const Pixel& p) { return p.value == 0x1F; }));
}

// The box is inclusive and covers the pixels on the screen only. The count tells shapes with equal
// boxes apart: in the bottom right corner, size 7 gives 7 * 15 = 105 pixels as a rectangle but 83
// as a circle.
struct PenCase {
    const char* name;
    std::uint8_t pen;
    int x;
    int y;
    // The box the drawn pixels fill, and how many there are.
    int left, top, right, bottom;
    std::size_t count;
};

TEST(PictureDraw, PenShapesAndSizesAtTheEdges) {
    // A pen of size s has a box s + 1 wide and 2s + 1 high, starting (s + 1) / 2 columns left of
    // the point and s rows above it. Near an edge the box is moved inwards, except that at the
    // right it may still reach column 160, which is not drawn. Size 7 at (159,167) thus covers
    // columns 153 to 160 and rows 153 to 167.
    const PenCase cases[] = {
        {"circle 0 at the last pixel", 0x00, 159, 167, 159, 167, 159, 167, 1},
        {"circle 1 is its middle row", 0x01, 80, 80, 79, 80, 80, 80, 2},
        {"rectangle 1 at the top left", 0x11, 0, 0, 0, 0, 1, 2, 6},
        {"rectangle 1 in the middle", 0x11, 80, 80, 79, 79, 80, 81, 6},
        {"circle 3 at the right edge loses column 160", 0x03, 159, 84, 157, 81, 159, 87, 17},
        {"circle 7 at the top left", 0x07, 0, 0, 0, 0, 7, 14, 88},
        {"circle 7 at the bottom right", 0x07, 239, 239, 153, 153, 159, 167, 83},
        {"rectangle 7 at the top left", 0x17, 0, 0, 0, 0, 7, 14, 120},
        {"rectangle 7 at the bottom right", 0x17, 159, 167, 153, 153, 159, 167, 105},
        {"rectangle 6 at the bottom left", 0x16, 0, 167, 0, 155, 6, 167, 91},
        {"rectangle 2 at the top right", 0x12, 159, 0, 158, 0, 159, 4, 10},
        {"circle 5 in the middle", 0x05, 80, 84, 77, 79, 82, 89, 46},
        {"other pen bits are ignored", 0xC8, 80, 84, 80, 84, 80, 84, 1},
    };
    for (const PenCase& c : cases) {
        const Drawn drawn = draw({0xF0, 0x00, 0xF9, c.pen, 0xFA, static_cast<std::uint8_t>(c.x),
                                  static_cast<std::uint8_t>(c.y), 0xFF});
        // With no pixels the box below would keep its starting values, so the case stops here with
        // its name.
        ASSERT_FALSE(drawn.visual.empty()) << c.name;
        // Starting values beyond any pixel, so that the first one replaces all four.
        int left = 999, top = 999, right = -1, bottom = -1;
        for (const Pixel& p : drawn.visual) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        EXPECT_EQ(std::tie(left, top, right, bottom), std::tie(c.left, c.top, c.right, c.bottom))
            << c.name;
        EXPECT_EQ(drawn.visual.size(), c.count) << c.name;
    }
}

// The table above checks this pen's box and count of 17; here each pixel is pinned, since a wrong
// shape could have the same box and count.
TEST(PictureDraw, CircleOfSize3AtTheRightEdge) {
    check({{"circle 3 at (159, 84)",
            {0xF0, 0x00, 0xF9, 0x03, 0xFA, 0x9F, 0x54, 0xFF},
            with_value({{158, 81},
                        {159, 81},
                        {158, 82},
                        {159, 82},
                        {157, 83},
                        {158, 83},
                        {159, 83},
                        {157, 84},
                        {158, 84},
                        {159, 84},
                        {157, 85},
                        {158, 85},
                        {159, 85},
                        {158, 86},
                        {159, 86},
                        {158, 87},
                        {159, 87}},
                       0),
            {}}});
}

// BITS and START as the tables give them.
constexpr std::uint8_t kBits[32] = {
    0x20, 0x94, 0x02, 0x24, 0x90, 0x82, 0xa4, 0xa2, 0x82, 0x09, 0x0a, 0x22, 0x12, 0x10, 0x42, 0x14,
    0x91, 0x4a, 0x91, 0x11, 0x08, 0x12, 0x25, 0x10, 0x22, 0xa8, 0x14, 0x24, 0x00, 0x50, 0x24, 0x04};
// One starting bit position for each pair of textures, as the lowest bit of the texture is
// dropped: 0x4A and 0x4B both use entry 37.
constexpr std::uint8_t kStart[128] = {
    0x00, 0x18, 0x30, 0xc4, 0xdc, 0x65, 0xeb, 0x48, 0x60, 0xbd, 0x89, 0x04, 0x0a, 0xf4, 0x7d, 0x6d,
    0x85, 0xb0, 0x8e, 0x95, 0x1f, 0x22, 0x0d, 0xdf, 0x2a, 0x78, 0xd5, 0x73, 0x1c, 0xb4, 0x40, 0xa1,
    0xb9, 0x3c, 0xca, 0x58, 0x92, 0x34, 0xcc, 0xce, 0xd7, 0x42, 0x90, 0x0f, 0x8b, 0x7f, 0x32, 0xed,
    0x5c, 0x9d, 0xc8, 0x99, 0xad, 0x4e, 0x56, 0xa6, 0xf7, 0x68, 0xb7, 0x25, 0x82, 0x37, 0x3a, 0x51,
    0x69, 0x26, 0x38, 0x52, 0x9e, 0x9a, 0x4f, 0xa7, 0x43, 0x10, 0x80, 0xee, 0x3d, 0x59, 0x35, 0xcf,
    0x79, 0x74, 0xb5, 0xa2, 0xb1, 0x96, 0x23, 0xe0, 0xbe, 0x05, 0xf5, 0x6e, 0x19, 0xc5, 0x66, 0x49,
    0xf0, 0xd1, 0x54, 0xa9, 0x70, 0x4b, 0xa4, 0xe2, 0xe6, 0xe5, 0xab, 0xe4, 0xd2, 0xaa, 0x4c, 0xe3,
    0x06, 0x6f, 0xc6, 0x4a, 0x75, 0xa3, 0x97, 0xe1, 0x11, 0xef, 0x5a, 0xd0, 0x27, 0x53, 0x9b, 0xa8};

TEST(PictureDraw, SplatterFollowsTheTextureTablesForEveryTexture) {
    // A rectangle of size 7 has 120 pixels: drawn pixel n (rows from the top, columns from the
    // left) is bit (START[t >> 1] + n) mod 255 of BITS, most significant bit first.
    for (int t = 0; t < 0xF0; ++t) {
        // The textures stop at 0xEF because a byte from 0xF0 up would be read as a command. The
        // point is (80,84), so the box of size 7 starts at column 76 and row 77.
        const Drawn drawn =
            draw({0xF0, 0x00, 0xF9, 0x37, 0xFA, static_cast<std::uint8_t>(t), 0x50, 0x54, 0xFF});
        std::vector<Pixel> expected;
        for (int n = 0; n < 120; ++n) {
            // The position runs over 255 bits, not 256, so 254 is followed by 0 and the last bit
            // of the table is left out. Position 45, for example, is byte 5 with mask 0x80 >> 5 =
            // 0x04.
            const int bit = (kStart[t >> 1] + n) % 255;
            if (kBits[bit / 8] & (0x80 >> (bit % 8)))
                expected.push_back({76 + n % 8, 77 + n / 8, 0});
        }
        // Counting n upwards already yields row order, so the expected list needs no sorting.
        EXPECT_EQ(drawn.visual, expected) << "texture " << t;
    }
}

TEST(PictureDraw, SplatterCountsThePixelsOffTheRightEdge) {
    // The box of size 3 at x = 159 covers columns 157-160; its texture steps over column 160
    // too, so columns 157-159 show what columns 78-80 show for the box at x = 80.
    for (std::uint8_t texture : {0x00, 0x4A, 0x91, 0xEF}) {
        const Drawn middle = draw({0xF0, 0x00, 0xF9, 0x33, 0xFA, texture, 0x50, 0x54, 0xFF});
        const Drawn edge = draw({0xF0, 0x00, 0xF9, 0x33, 0xFA, texture, 0x9F, 0x54, 0xFF});
        std::vector<Pixel> moved;
        for (const Pixel& p : middle.visual) {
            // The box at x = 80 covers columns 78 to 81. Moved by 79, column 78 becomes 157 and 80
            // becomes 159, while 81 would be 160 and is left out. If the texture did not step over
            // that column, the pattern would slip by one pixel with each row.
            if (p.x <= 80) moved.push_back({p.x + 79, p.y, p.value});
        }
        // The braces turn the byte into an int, which prints as a number and not as a character.
        EXPECT_EQ(edge.visual, moved) << int{texture};
    }
}

TEST(PictureDraw, EachPointOfASplatterListTakesItsOwnTexture) {
    // Two points with textures 4A and 00: the first draws E5's pattern, the second restarts.
    const Drawn both =
        draw({0xF0, 0x00, 0xF9, 0x23, 0xFA, 0x4A, 0x50, 0x50, 0x00, 0x20, 0x20, 0xFF});
    const Drawn first = draw({0xF0, 0x00, 0xF9, 0x23, 0xFA, 0x4A, 0x50, 0x50, 0xFF});
    const Drawn second = draw({0xF0, 0x00, 0xF9, 0x23, 0xFA, 0x00, 0x20, 0x20, 0xFF});
    // The two boxes, around (80,80) and (32,32), do not overlap, so joining the lists creates no
    // duplicates. Sorting is still needed because the second point lies higher up.
    std::vector<Pixel> expected = first.visual;
    expected.insert(expected.end(), second.visual.begin(), second.visual.end());
    EXPECT_EQ(both.visual, sorted(expected));
    // A point whose y is missing ends the list.
    EXPECT_EQ(draw({0xF0, 0x00, 0xF9, 0x23, 0xFA, 0x4A, 0x50, 0x50, 0x00, 0x20}).visual,
              first.visual);
}

}  // namespace

namespace {

// A plain flood fill, one pixel at a time, of the visual screen's white area around (x, y).
void reference_fill(agidata::PictureScreens& screens, int x, int y, std::uint8_t colour) {
    // An explicit stack avoids deep recursion over large areas. Positions may be pushed several
    // times; the colour test below discards the repeats.
    std::vector<std::pair<int, int>> stack = {{x, y}};
    while (!stack.empty()) {
        auto [px, py] = stack.back();
        stack.pop_back();
        // The edges are checked after popping, so neighbours can be pushed without a test, but
        // this must come before the index is computed.
        if (px < 0 || px >= 160 || py < 0 || py >= 168) continue;
        std::uint8_t& pixel = screens.visual[static_cast<std::size_t>(py * 160 + px)];
        // The loop ends because each accepted pixel stops being 15. The colour passed in must
        // therefore not be 15, or the same neighbours would be pushed for ever.
        if (pixel != 15) continue;
        pixel = colour;
        stack.insert(stack.end(), {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}});
    }
}

TEST(PictureDraw, FillsOfRandomOutlinesMatchAPlainFloodFill) {
    std::mt19937 random(1616);
    // One workspace serves all 400 drawings, so whatever a fill leaves in it must not affect a
    // later picture.
    agidata::PictureWorkspace workspace;
    auto before = std::make_unique<agidata::PictureScreens>();
    auto after = std::make_unique<agidata::PictureScreens>();
    for (int picture = 0; picture < 200; ++picture) {
        Bytes commands = {0xF0, 0x01};
        // Random lines and a few pen points make areas of every shape, thin gaps included.
        for (int n = 0; n < 12; ++n) {
            commands.push_back(0xF6);
            for (int p = 0; p < 4; ++p) {
                // Both ranges lie below 0xF0, so no random coordinate can be mistaken for a
                // command and end the list.
                commands.push_back(static_cast<std::uint8_t>(random() % 160));
                commands.push_back(static_cast<std::uint8_t>(random() % 168));
            }
        }
        commands.insert(commands.end(), {0xF9, 0x13, 0xFA});
        for (int p = 0; p < 6; ++p) {
            commands.push_back(static_cast<std::uint8_t>(random() % 160));
            commands.push_back(static_cast<std::uint8_t>(random() % 168));
        }
        // Draws the outlines alone, before the fill commands are appended, to give the reference
        // fill its starting picture.
        agidata::draw_picture(commands, *before, workspace);
        const int x = static_cast<int>(random() % 160);
        const int y = static_cast<int>(random() % 168);
        // The same outlines followed by a fill in colour 2, the colour handed to reference_fill.
        // If the point falls on an outline, both fills leave the picture unchanged.
        commands.insert(commands.end(), {0xF0, 0x02, 0xF8, static_cast<std::uint8_t>(x),
                                         static_cast<std::uint8_t>(y), 0xFF});
        agidata::draw_picture(commands, *after, workspace);
        reference_fill(*before, x, y, 2);
        // Only the visual screen is compared, as the commands never turn the priority screen on.
        // The picture number is enough to find a failure again, because the seed is fixed.
        ASSERT_EQ(after->visual, before->visual) << "picture " << picture;
    }
}

}  // namespace
