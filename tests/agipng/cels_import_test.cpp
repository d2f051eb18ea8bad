// agipng --cels and agipng import in-process: views back byte for byte at every scale, edited
// cels read back as edited, and what is refused with nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "agidata/ega_colours.h"
#include "agidata/view.h"
#include "agidata/view_write.h"
#include "agipng/run.h"
#include "png/png_reader.h"
#include "png/png_writer.h"
#include "tests/agipng/agipng_run.h"
#include "tests/support/files.h"
#include "tests/support/view_plans.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;

using agipngtest::Result;
using agipngtest::run;

// The bytes are copied unchanged, so line ends stay as they are in the file and the searches for
// text ending in a new line work on exactly what was written.
std::string read_text(const fs::path& path) {
    const Bytes bytes = testsupport::read_file(path);
    return {bytes.begin(), bytes.end()};
}

// A parse problem is recorded with EXPECT, since ASSERT cannot be used in a function that returns
// a value. The view comes back even then, so callers check its loop count before they index into
// it.
agidata::View read_view_file(const fs::path& path) {
    agidata::View view;
    EXPECT_EQ(agidata::read_view(testsupport::read_file(path), view).problem,
              agidata::ViewProblem::none);
    return view;
}

// The sample games' views and generated ones in each style.
std::vector<std::pair<std::string, Bytes>> views_to_try() {
    std::vector<std::pair<std::string, Bytes>> views;
    for (const char* game : {"v2", "v3"}) {
        for (const char* name : {"VIEW.0", "VIEW.1"}) {
            views.emplace_back(
                std::string(game) + "/" + name,
                testsupport::read_file(fs::path(EXAMPLES_DIR) / game / "expected/view" / name));
        }
    }
    // Six seeds with each style in kViewStyles; the seed and the style go into the name, so a
    // failure tells which plan to generate again.
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        for (agidata::ViewStyle style : agidata::kViewStyles) {
            const agidata::ViewWriting writing =
                agidata::write_view(testsupport::generated_view_plan(seed, style));
            views.emplace_back(
                "seed " + std::to_string(seed) + " " + agidata::view_style_name(style),
                writing.bytes);
        }
    }
    return views;
}

TEST(CelsImport, UnchangedViewsComeBackByteForByteAtEveryScale) {
    // The empty entry passes no option and so tests the default scale; the others put their option
    // in front of --cels.
    const std::vector<std::vector<std::string>> scales = {
        {"--native"}, {}, {"--scale", "3"}, {"--scale", "8"}};
    for (const auto& [what, bytes] : views_to_try()) {
        for (const std::vector<std::string>& scale : scales) {
            // Each pair of view and scale gets a fresh WorkDir, so neither the cels nor the view
            // of an earlier round can make a later one pass.
            testsupport::WorkDir dir;
            fs::create_directory("view");
            testsupport::write_file("view/VIEW.7", bytes);
            std::vector<std::string> args = scale;
            args.insert(args.end(), {"--cels", "-o", "out", "view/VIEW.7"});
            ASSERT_EQ(run(args).errors, "") << what;
            // With the original gone, the bytes compared below can only have been written by the
            // import.
            fs::remove("view/VIEW.7");
            // The import is told neither the scale nor where the view goes. The trailing slash
            // matters too: std::filesystem gives such a path an empty file name, yet the number 7
            // must still be found.
            const Result imported = run({"import", "out/VIEW.7/"});
            ASSERT_EQ(imported.errors, "") << what;
            EXPECT_EQ(imported.status, 0);
            EXPECT_EQ(testsupport::read_file("view/VIEW.7"), bytes)
                << what << (scale.empty() ? "" : " " + scale[0]);
        }
    }
}

// The PNG of a cel as --cels writes it: palette index 16 transparent, 2x1 pixels.
Bytes cel_png(int width, const std::vector<std::uint8_t>& indexes) {
    // Entry 16 is never set, so it stays black like EGA colour 0; only the transparent index 16
    // passed to write_png tells the two apart.
    std::array<png::Rgb, 17> colours{};
    for (std::size_t i = 0; i < 16; ++i) {
        colours[i] = {agidata::kEgaColours[i][0], agidata::kEgaColours[i][1],
                      agidata::kEgaColours[i][2]};
    }
    auto workspace = png::make_workspace({});
    // The height comes from the number of indexes, which must be a multiple of the width: 9
    // indexes at width 3 make a cel 3 high, whose image is 6x3 because each pixel is two wide.
    const png::IndexedImage image{width, static_cast<int>(indexes.size()) / width, indexes, 2, 1};
    return png::write_png(*workspace, image, {colours, 16});
}

TEST(CelsImport, EditsAreWhatTheViewShows) {
    testsupport::WorkDir dir;
    fs::create_directory("view");
    // Loop 0 two cels, loop 1 its mirror, loop 2 one cel; a description.
    agidata::ViewPlan plan;
    // The first number of a loop is the loop it mirrors, or -1 for none; a mirror lists no cels of
    // its own. A cel starts with its width and height and ends with width times height pixels.
    plan.loops = {{-1, {{3, 1, 0, false, 0, {1, 4, 0}}, {2, 2, 0, false, 0, {4, 4, 0, 1}}}},
                  {0, {}},
                  {-1, {{1, 1, 5, false, 0, {14}}}}};
    plan.has_description = true;
    plan.description = {'O', 'l', 'd'};
    testsupport::write_file("view/VIEW.3", agidata::write_view(plan).bytes);
    // Without -o the cels go to VIEW.3 in the current directory, next to the view folder.
    ASSERT_EQ(run({"--cels", "view/VIEW.3"}).status, 0);

    // Recolour loop 0 cel 0; make loop 0 cel 1 larger and loop 2 cel 0 smaller... (1x1 stays
    // the smallest: it becomes another 1x1 colour); add a cel to loop 2 and a loop 3; loop 1 no
    // longer mirrors loop 0 (it gets a cel of its own) and loop 4 mirrors loop 2.
    testsupport::write_file("VIEW.3/loop-0-cel-0.png", cel_png(3, {14, 16, 1}));
    // Nine pixels in place of four: the cel grows from 2x2 to 3x3, so the new size has to come
    // from the image and not from the old view.
    testsupport::write_file("VIEW.3/loop-0-cel-1.png", cel_png(3, {1, 1, 1, 16, 4, 16, 4, 4, 4}));
    // This image is accepted only because the mirror line for loop 1 is taken out of view.txt
    // below; images for a loop that is still called a mirror are refused.
    testsupport::write_file("VIEW.3/loop-1-cel-0.png", cel_png(1, {4}));
    // A cel with nothing but transparent pixels: the importer has to give it a transparent colour
    // although no other colour is shown.
    testsupport::write_file("VIEW.3/loop-2-cel-0.png", cel_png(1, {16}));
    testsupport::write_file("VIEW.3/loop-2-cel-1.png", cel_png(2, {1, 14}));
    testsupport::write_file("VIEW.3/loop-3-cel-0.png", cel_png(2, {16, 14, 4, 16}));
    std::string text = read_text("VIEW.3/view.txt");
    // These two checks guard the replacements below: find would return npos for a missing line,
    // and replace would then throw instead of reporting the text.
    ASSERT_NE(text.find("loop 1: mirror of loop 0\n"), std::string::npos) << text;
    ASSERT_NE(text.find("description: \"Old\"\n"), std::string::npos) << text;
    // 25 is the length of the old line with its new line, and 5 that of the old description with
    // its quotes, so nothing around them is touched.
    text.replace(text.find("loop 1: mirror of loop 0\n"), 25, "loop 4: mirror of loop 2\n");
    // In the file this reads as UTF-8 with a backslash before each inner quote and a backslash and
    // n for the new line, so both the escapes and the change of character set are tested.
    text.replace(text.find("\"Old\""), 5, "\"Caf\xC3\xA9 \\\"sign\\\"\\n\"");
    testsupport::write_text("VIEW.3/view.txt", text);

    const Result imported = run({"import", "VIEW.3"});
    ASSERT_EQ(imported.errors, "");
    const agidata::View view = read_view_file("view/VIEW.3");
    using Pixels = std::vector<std::uint8_t>;
    // Pixels are compared as they look and not as they are stored: the importer may choose the
    // transparent colour, so the table writes 16, a value outside the colours 0 to 15, wherever
    // nothing is shown.
    struct Expected {
        std::size_t loop, cel;
        int width;
        Pixels shown;  // 16: transparent
        bool mirrored;
    };
    // Loop 4 has the cels of loop 2 with each row reversed, so {1, 14} is expected as {14, 1}.
    const Expected expected[] = {
        {0, 0, 3, {14, 16, 1}, false}, {0, 1, 3, {1, 1, 1, 16, 4, 16, 4, 4, 4}, false},
        {1, 0, 1, {4}, false},         {2, 0, 1, {16}, false},
        {2, 1, 2, {1, 14}, false},     {3, 0, 2, {16, 14, 4, 16}, false},
        {4, 0, 1, {16}, true},         {4, 1, 2, {14, 1}, true},
    };
    // This must stop the test on failure, because the lines below index loops up to 4.
    ASSERT_EQ(view.loops.size(), 5u);
    EXPECT_EQ(view.loops[0].cels.size(), 2u);
    EXPECT_EQ(view.loops[1].cels.size(), 1u);
    EXPECT_EQ(view.loops[4].cels.size(), 2u);
    for (const Expected& e : expected) {
        const agidata::ViewCel& cel = view.loops[e.loop].cels[e.cel];
        Pixels shown = cel.pixels;
        // If the importer chose a transparent colour that the cel also shows, those pixels would
        // turn into 16 here and the comparison would fail.
        for (std::uint8_t& p : shown) {
            if (p == cel.transparent) p = 16;
        }
        EXPECT_EQ(cel.width, e.width) << e.loop << " " << e.cel;
        EXPECT_EQ(shown, e.shown) << e.loop << " " << e.cel;
        EXPECT_EQ(cel.mirrored, e.mirrored) << e.loop << " " << e.cel;
    }
    // "Café" in code page 437 (é is 82), the quotes and the new line kept.
    EXPECT_EQ(view.description,
              (Pixels{'C', 'a', 'f', 0x82, ' ', '"', 's', 'i', 'g', 'n', '"', '\n'}));

    // The edited view goes out and comes back unchanged too.
    const Bytes edited = testsupport::read_file("view/VIEW.3");
    // A cel image the view does not have is removed; other files stay.
    testsupport::write_file("VIEW.3/loop-7-cel-0.png", cel_png(1, {4}));
    testsupport::write_text("VIEW.3/notes.txt", "sketches");
    ASSERT_EQ(run({"--cels", "view/VIEW.3"}).status, 0);
    EXPECT_FALSE(fs::exists("VIEW.3/loop-7-cel-0.png"));
    EXPECT_TRUE(fs::exists("VIEW.3/notes.txt"));
    // The folder now holds notes.txt as well, which must not stop the import.
    ASSERT_EQ(run({"import", "VIEW.3"}).errors, "");
    EXPECT_EQ(testsupport::read_file("view/VIEW.3"), edited);
}

TEST(CelsImport, RefusedWithTheFileNamedAndNothingWritten) {
    testsupport::WorkDir dir;
    fs::create_directory("view");
    // Seed 3: no description.
    const agidata::ViewPlan plan = testsupport::generated_view_plan(3, {});
    // Loops count from 0, so the number of loops is the first free loop number: with 3 loops this
    // is "loop 3".
    const std::string next_loop = "loop " + std::to_string(plan.loops.size());
    testsupport::write_file("view/VIEW.2", agidata::write_view(plan).bytes);
    const Bytes old = testsupport::read_file("view/VIEW.2");
    ASSERT_EQ(run({"--cels", "view/VIEW.2"}).status, 0);
    const std::string text = read_text("VIEW.2/view.txt");
    const Bytes cel = testsupport::read_file("VIEW.2/loop-0-cel-0.png");

    // The first byte changed lies 6 past the start of the chunk's name: 4 letters, then the 2
    // bytes of the zlib header. Flipping one bit there leaves the length and name valid but no
    // longer matches the chunk's checksum.
    Bytes damaged = cel;
    const std::string idat = "IDAT";
    damaged[static_cast<std::size_t>(
                std::search(damaged.begin(), damaged.end(), idat.begin(), idat.end()) -
                damaged.begin()) +
            6] ^= 0x10;
    // Indexes 0 to 16: the 16 colours and one transparent pixel, which leaves no colour free to
    // stand for transparent.
    std::vector<std::uint8_t> all_colours(17);
    for (std::size_t i = 0; i < all_colours.size(); ++i)
        all_colours[i] = static_cast<std::uint8_t>(i);
    // Only the first colour is outside the EGA set; black is in it, so the message has to name
    // pixel (0, 0).
    std::array<png::Rgb, 2> odd_colours = {{{0x12, 0x34, 0x56}, {0, 0, 0}}};
    auto workspace = png::make_workspace({});
    const std::vector<std::uint8_t> odd_pixels = {0, 1};
    const Bytes odd = png::write_png(*workspace, {2, 1, odd_pixels, 1, 1}, {odd_colours, -1});
    // 256 pixels, each two wide, make 512x1, just over the limit of 510, which is 255 pixels at
    // that scale. The pixels are black, a valid colour, so only the size is wrong.
    const Bytes wide = png::write_png(*workspace, {256, 1, std::vector<std::uint8_t>(256, 1), 2, 1},
                                      {odd_colours, -1});

    // The message is only the start of what is expected, so cases can leave out the parts that
    // depend on the generated view.
    struct Case {
        const char* file;  // replaced in VIEW.2 (empty bytes: removed)
        Bytes bytes;
        std::string message;
    };
    auto text_with = [&](const std::string& line) { return text + line + "\n"; };
    auto as_bytes = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    // Each case breaks one thing. loop-255 would be the 256th loop, as they count from 0. The line
    // number for "loop 200" is the number of new lines plus one, since the bad line is added at
    // the end.
    const Case cases[] = {
        {"loop-0-cel-0.png", damaged, "VIEW.2/loop-0-cel-0.png: the IDAT chunk is damaged"},
        {"loop-0-cel-0.png", as_bytes("GIF89a"), "VIEW.2/loop-0-cel-0.png: not a PNG file"},
        {"loop-0-cel-0.png", odd,
         "VIEW.2/loop-0-cel-0.png: pixel (0, 0) is #123456, which is none of the 16 EGA colours"},
        {"loop-0-cel-0.png", cel_png(17, all_colours),
         "VIEW.2/loop-0-cel-0.png: the cel shows all 16 colours"},
        {"loop-0-cel-0.png", wide,
         "VIEW.2/loop-0-cel-0.png: the image is 512x1, larger than 510x255"},
        {"loop-0-cel-9.png", cel, "VIEW.2/loop-0-cel-9.png: no loop-0-cel-"},
        {"loop-00-cel-1.png", cel, "VIEW.2/loop-00-cel-1.png: not a cel's name"},
        {"loop-255-cel-0.png", cel, "VIEW.2/loop-255-cel-0.png: more than 255 loops"},
        {"loop-1-cel-0.png", cel, "VIEW.2: loop 1 has images, and view.txt says it mirrors loop 0"},
        {"view.txt", as_bytes(text_with(next_loop + ": mirror of " + next_loop)),
         "VIEW.2: " + next_loop + ": view.txt: the loop mirrors itself"},
        {"view.txt", as_bytes(text_with(next_loop + ": mirror of loop 30")),
         "VIEW.2: " + next_loop +
             ": view.txt: the loop mirrors a loop that the view does not have"},
        {"view.txt", as_bytes(text_with("scale: 3")), "VIEW.2/view.txt:"},
        {"view.txt", as_bytes(text + "loop 200: sideways\n"),
         "VIEW.2/view.txt:" + std::to_string(std::count(text.begin(), text.end(), '\n') + 1) +
             ": a loop line says neither"},
        {"view.txt", as_bytes(text_with("description: \"\xE2\x82\xAC\"")),
         "VIEW.2/view.txt: the description's U+20AC has no byte in code page 437"},
        {"view.txt", {}, "VIEW.2/view.txt: No such file or directory"},
    };
    for (const Case& c : cases) {
        // The good text and the good cel are put back first, so a case meets only its own fault.
        testsupport::write_file("VIEW.2/view.txt", as_bytes(text));
        testsupport::write_file("VIEW.2/loop-0-cel-0.png", cel);
        const fs::path path = fs::path("VIEW.2") / c.file;
        // Some cases add a file that was not there. It has to be removed afterwards, or the next
        // case would be refused because of it.
        const bool had = fs::exists(path);
        const Bytes before = had ? testsupport::read_file(path) : Bytes{};
        if (c.bytes.empty()) {
            fs::remove(path);
        } else {
            testsupport::write_file(path, c.bytes);
        }
        const Result result = run({"import", "VIEW.2"});
        EXPECT_EQ(result.status, 1) << c.message;
        // rfind with position 0 looks only at the start, so a result of 0 means that the errors
        // begin with the message.
        EXPECT_EQ(result.errors.rfind(c.message, 0), 0u) << result.errors;
        EXPECT_NE(result.errors.find("nothing was written"), std::string::npos) << result.errors;
        EXPECT_EQ(testsupport::read_file("view/VIEW.2"), old) << c.message;
        if (had) {
            testsupport::write_file(path, before);
        } else {
            fs::remove(path);
        }
    }
    // Every folder is checked before any view is replaced.
    fs::copy("VIEW.2", "VIEW.5", fs::copy_options::recursive);
    testsupport::write_file("VIEW.5/loop-0-cel-0.png", odd);
    // VIEW.2 is good and comes first, so a program that wrote each view as soon as it was read
    // would fail only after replacing it.
    EXPECT_EQ(run({"import", "VIEW.2", "VIEW.5"}).status, 1);
    EXPECT_FALSE(fs::exists("view/VIEW.5"));
    // VIEW.5 still has the wrong colour, so the run is refused with another output folder too, and
    // with the option placed between the two folders.
    const Result no_number = run({"import", "VIEW.2", "-o", "x", "VIEW.5"});
    EXPECT_EQ(no_number.status, 1);
    // The contents stay valid; only the name changes, so the missing number is the one reason to
    // refuse.
    fs::rename("VIEW.2", "cels");
    EXPECT_EQ(
        run({"import", "cels"}).errors.rfind("cels: the folder's name carries no view number", 0),
        0u);
    EXPECT_EQ(testsupport::read_file("view/VIEW.2"), old);
}

}  // namespace
