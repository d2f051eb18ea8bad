// The picture encoder: hard targets, artist-like pictures and the sample games' pictures drawn
// back exactly from nothing; edits of finished pictures drawn exactly, keeping the original's
// commands and adding few.
#include "agidata/picture_encode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/agipng/generated_art.h"
#include "tests/support/files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using agidata::kPictureHeight;
using agidata::kPictureWidth;
using agidata::PictureScreens;
using Screens = std::unique_ptr<PictureScreens>;

// The result starts from whatever state the decoder gives a picture, and the workspace is new on
// each call, so nothing from an earlier drawing can reach these screens.
Screens drawn(const Bytes& picture) {
    auto screens = std::make_unique<PictureScreens>();
    agidata::PictureWorkspace workspace;
    agidata::draw_picture(picture, *screens, workspace);
    return screens;
}

// A picture holding only the end mark FF leaves the screens as the decoder starts them, so the
// starting values are not repeated here.
Screens blank() {
    return drawn({0xFF});
}

// Row by row, 160 pixels to a row: (159, 167) is 167 * 160 + 159 = 26879. Nothing checks the
// range, and x = 160 would land on column 0 of the next row.
std::size_t at(int x, int y) {
    return static_cast<std::size_t>(y * kPictureWidth + x);
}

// Writes both screens. An edit meant for one screen alone has to assign to that screen through
// at() instead.
void set(PictureScreens& s, int x, int y, int visual, int priority) {
    s.visual[at(x, y)] = static_cast<std::uint8_t>(visual);
    s.priority[at(x, y)] = static_cast<std::uint8_t>(priority);
}

// The encoding draws `target` exactly: checked here by drawing it again, apart from the
// encoder's own check.
void expect_draws(const agidata::PictureEncoding& encoding, const PictureScreens& target,
                  const std::string& what) {
    // ASSERT leaves only this helper, not the calling test, so a loop over targets goes on to the
    // next one.
    ASSERT_TRUE(encoding.exact) << what << ": first differing pixel (" << encoding.x << ", "
                                << encoding.y << ")";
    EXPECT_FALSE(encoding.plotted_pixel_by_pixel) << what;
    // Must come before the check of the last byte: back() on an empty vector is undefined.
    ASSERT_FALSE(encoding.bytes.empty());
    EXPECT_EQ(encoding.bytes.back(), 0xFF) << what;
    const Screens again = drawn(encoding.bytes);
    EXPECT_TRUE(again->visual == target.visual) << what;
    EXPECT_TRUE(again->priority == target.priority) << what;
}

struct Target {
    std::string name;
    std::function<void(PictureScreens&)> make;
};

const std::vector<Target>& hard_targets() {
    static const std::vector<Target> targets = {
        {"every pixel unlike its four neighbours on both screens",
         [](PictureScreens& s) {
             // A step in x changes visual by 1 and priority by 5, a step in y by 3 and 7, all
             // modulo 16. None of these is a multiple of 16, so no two neighbours match: (0, 0) is
             // 0/0, (1, 0) is 1/5 and (0, 1) is 3/7.
             for (int y = 0; y < kPictureHeight; ++y) {
                 for (int x = 0; x < kPictureWidth; ++x) {
                     set(s, x, y, (x + 3 * y) % 16, (5 * x + 7 * y) % 16);
                 }
             }
         }},
        {"noise",
         [](PictureScreens& s) {
             // The standard fixes the sequence mt19937 gives for a seed, so the noise is the same
             // on every platform.
             std::mt19937 random(7);
             for (std::size_t i = 0; i < agidata::kPicturePixels; ++i) {
                 s.visual[i] = static_cast<std::uint8_t>(random() % 16);
                 s.priority[i] = static_cast<std::uint8_t>(random() % 16);
             }
         }},
        {"one-pixel details on the last column and row",
         [](PictureScreens& s) {
             set(s, 159, 0, 1, 4);
             set(s, 159, 80, 2, 9);
             set(s, 0, 167, 3, 0);
             set(s, 80, 167, 15, 1);  // priority only
             set(s, 159, 167, 0, 15);
             set(s, 158, 167, 0, 15);
         }},
        {"priority-only areas under a white visual screen, and control lines",
         [](PictureScreens& s) {
             for (int y = 0; y < kPictureHeight; ++y) {
                 for (int x = 0; x < kPictureWidth; ++x) {
                     // Bands run from 4 at the top to 4 + 167 / 16 = 14 at the bottom. The tests
                     // go in order, so 0 wins where lines cross: (50, 100) adds up to 150 but gets
                     // 0, not 3.
                     const int band = 4 + y / 16;
                     set(s, x, y, 15, y == 100 || x == 40 ? 0 : x + y == 150 ? 3 : band);
                 }
             }
             // Drawn after the bands, so it cuts through the 0 column at (40, 30) and the diagonal
             // of 3 at (120, 30).
             for (int x = 20; x < 140; ++x) set(s, x, 30, 15, 2);
             for (int y = 120; y < 160; ++y) set(s, 90 + (y - 120) / 3, y, 15, 1);
         }},
        {"visual areas over priority 4",
         [](PictureScreens& s) {
             for (int y = 10; y < 150; ++y) {
                 for (int x = 5; x < 155; ++x) {
                     // The disc reaches 54 pixels from (80, 84), as 54 * 54 = 2916 is below 3000.
                     // The stripe at x = 60 to 89 also has colour 2, so disc and stripe merge
                     // there into one area.
                     const int dx = x - 80;
                     const int dy = y - 84;
                     set(s, x, y, dx * dx + dy * dy < 3000 ? 2 : (x / 30) % 15, 4);
                 }
             }
         }},
        {"all 16 colours on both screens",
         [](PictureScreens& s) {
             for (int y = 0; y < kPictureHeight; ++y) {
                 // Visual changes every 10 columns and priority every 10 or 11 rows (167 * 16 /
                 // 168 = 15), so each of the 256 pairs of colours occurs.
                 for (int x = 0; x < kPictureWidth; ++x) set(s, x, y, x / 10, y * 16 / 168);
             }
         }},
        {"blank", [](PictureScreens&) {}},
    };
    return targets;
}

TEST(PictureEncode, HardTargetsDrawBackExactly) {
    // One workspace serves all the targets, so state left over from one encoding would show up in
    // the next.
    agidata::PictureWorkspace workspace;
    for (const Target& target : hard_targets()) {
        Screens screens = blank();
        target.make(*screens);
        expect_draws(agidata::encode_picture(*screens, workspace), *screens, target.name);
    }
    Screens empty = blank();
    // expect_draws would accept a longer encoding of a blank screen; this demands the end mark
    // alone.
    EXPECT_EQ(agidata::encode_picture(*empty, workspace).bytes, Bytes{0xFF});
}

// Pictures drawn as artists draw them, and the sample games' pictures.
std::vector<std::pair<std::string, Bytes>> pictures() {
    std::vector<std::pair<std::string, Bytes>> all;
    for (std::uint32_t seed = 0; seed < 12; ++seed) {
        all.emplace_back("generated " + std::to_string(seed),
                         bench::generated_picture(seed, 1024 + seed * 600));
    }
    for (const char* name : {"v2/expected/pic/PIC.0", "v2/expected/pic/PIC.1",
                             "v3/expected/pic/PIC.0", "v3/expected/pic/PIC.2"}) {
        all.emplace_back(name, testsupport::read_file(std::filesystem::path(EXAMPLES_DIR) / name));
    }
    return all;
}

TEST(PictureEncode, ArtistPicturesDrawBackExactly) {
    agidata::PictureWorkspace workspace;
    for (const auto& [name, picture] : pictures()) {
        const Screens target = drawn(picture);
        expect_draws(agidata::encode_picture(*target, workspace), *target, name);
    }
}

// The original's commands up to its end mark, then the added ones.
Bytes kept_part(const Bytes& original) {
    Bytes kept = original;
    // Cuts at the first FF byte without parsing commands. With no FF, find returns the end and
    // everything is kept.
    kept.resize(static_cast<std::size_t>(std::find(kept.begin(), kept.end(), 0xFF) - kept.begin()));
    return kept;
}

void expect_edit(const Bytes& original, const PictureScreens& target, const std::string& what,
                 std::size_t most_added) {
    agidata::PictureWorkspace workspace;
    const agidata::PictureEncoding edit = agidata::encode_picture_edit(original, target, workspace);
    expect_draws(edit, target, what);
    const Bytes kept = kept_part(original);
    // The 1 is the end mark. This has to stop the function on failure: std::equal below would read
    // past a shorter result, and the unsigned subtraction would wrap.
    ASSERT_GE(edit.bytes.size(), kept.size() + 1) << what;
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), edit.bytes.begin())) << what;
    EXPECT_LE(edit.bytes.size() - kept.size() - 1, most_added) << what;
}

struct Edit {
    std::string name;
    std::function<void(PictureScreens&)> change;
    // Limit in bytes, counting neither the kept commands nor the end mark.
    std::size_t most_added;
};

TEST(PictureEncode, EditsDrawExactlyAndAddLittle) {
    const std::vector<Edit> edits = {
        {"a filled 33x23 rectangle painted over the visual screen",
         [](PictureScreens& s) {
             for (int y = 60; y < 83; ++y) {
                 for (int x = 50; x < 83; ++x) s.visual[at(x, y)] = 4;
             }
         },
         40},
        {"a region recoloured",
         [](PictureScreens& s) {
             // Read before the loop changes anything. Every pixel of this colour changes,
             // connected or not, and the choice between 9 and 10 makes sure the new colour differs
             // from the old.
             const std::uint8_t from = s.visual[at(80, 120)];
             for (std::size_t i = 0; i < agidata::kPicturePixels; ++i) {
                 if (s.visual[i] == from) s.visual[i] = from == 9 ? 10 : 9;
             }
         },
         6000},
        {"a new round shape on both screens",
         [](PictureScreens& s) {
             for (int y = 0; y < kPictureHeight; ++y) {
                 for (int x = 0; x < kPictureWidth; ++x) {
                     // Doubling dx makes the shape half as wide as it is high in pixels: it
                     // reaches 9 columns and 19 rows from (40, 50).
                     const int dx = 2 * (x - 40);
                     const int dy = y - 50;
                     if (dx * dx + dy * dy < 400) set(s, x, y, 12, 11);
                 }
             }
         },
         200},
        {"a shape erased to white",
         [](PictureScreens& s) {
             for (int y = 100; y < 130; ++y) {
                 // A triangle: row 100 has no pixels, row 129 has 29. The kept commands still draw
                 // the old content here, so the white has to come from added ones.
                 for (int x = 100; x < 100 + (y - 100); ++x) s.visual[at(x, y)] = 15;
             }
         },
         200},
        {"the priority of a region alone",
         [](PictureScreens& s) {
             for (int y = 20; y < 70; ++y) {
                 for (int x = 110; x < 150; ++x) s.priority[at(x, y)] = 12;
             }
         },
         100},
    };
    for (std::uint32_t seed : {1u, 3u, 5u, 8u}) {
        const Bytes original = bench::generated_picture(seed, 4000);
        for (const Edit& edit : edits) {
            // Drawn afresh for each edit, so that edits do not pile up.
            Screens target = drawn(original);
            edit.change(*target);
            expect_edit(original, *target, edit.name + ", seed " + std::to_string(seed),
                        edit.most_added);
        }
    }
}

TEST(PictureEncode, MovedControlLineDrawsExactly) {
    // A room with a control line at y = 100, moved to y = 120 in the images.
    const Bytes base = bench::generated_picture(5, 3000);
    auto with_line = [&](int y) {
        Bytes picture = kept_part(base);
        // The end mark is cut off first, or drawing would stop before the line. F1 turns visual
        // drawing off, F2 00 selects priority 0, and F6 draws from (10, y) to (150, y).
        picture.insert(picture.end(), {0xF1, 0xF2, 0x00, 0xF6, 10, static_cast<std::uint8_t>(y),
                                       150, static_cast<std::uint8_t>(y), 0xFF});
        return picture;
    };
    const Screens target = drawn(with_line(120));
    // The kept commands still draw the line at y = 100, so the added ones must restore the
    // priorities beneath it as well as draw the line at y = 120.
    expect_edit(with_line(100), *target, "control line moved", 400);
}

TEST(PictureEncode, UnchangedPicturesComeBackByteForByte) {
    agidata::PictureWorkspace workspace;
    std::vector<Bytes> originals;
    for (const auto& [name, picture] : pictures()) originals.push_back(picture);
    // Bytes after the end mark, no end mark, and an F0 that lacks its colour are kept too.
    originals.push_back({0xF0, 0x01, 0xF6, 10, 10, 20, 20, 0xFF, 0x12, 0x34});
    originals.push_back({0xF0, 0x01, 0xF6, 10, 10, 20, 20});
    originals.push_back({0xF0, 0x01, 0xF6, 10, 10, 20, 20, 0xF0});
    for (const Bytes& original : originals) {
        const Screens target = drawn(original);
        const agidata::PictureEncoding same =
            agidata::encode_picture_edit(original, *target, workspace);
        // expect_draws does not fit here: it wants FF as the last byte, while these originals may
        // end in 0x34, 20 or F0 and must come back as they are.
        EXPECT_TRUE(same.exact);
        EXPECT_EQ(same.bytes, original);
    }
}

TEST(PictureEncode, EditsOfPicturesWithoutAnEndMark) {
    // Added commands must not become the operand of a last F0, nor the y of a lone x.
    for (const Bytes& original : {Bytes{0xF0, 0x01, 0xF6, 10, 10, 20, 20, 0xF0},
                                  Bytes{0xF0, 0x01, 0xF6, 10, 10, 20}, Bytes{}}) {
        Screens target = drawn(original);
        set(*target, 100, 100, 3, 7);
        agidata::PictureWorkspace workspace;
        // The result must end in FF although the original did not. Only the drawing is checked,
        // not that the original's bytes are kept.
        expect_draws(agidata::encode_picture_edit(original, *target, workspace), *target,
                     "an unended original");
    }
}

}  // namespace
