// agipng import of pictures in-process: the artist's loop on a sample game (draw, edit the
// images, import, rebuild the volumes, read the picture back as the interpreter would), every
// scale agipng draws at, and what is refused with nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "agidata/ega_colours.h"
#include "agidata/picture_draw.h"
#include "extractor/run.h"
#include "png/png_writer.h"
#include "tests/agipng/agipng_run.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"
#include "volbuild/run.h"

namespace {

namespace fs = std::filesystem;
using agipngtest::Result;
using agipngtest::run;
using testsupport::Bytes;
using Screens = std::unique_ptr<agidata::PictureScreens>;

// Runs the picture's commands through the drawing code and hands back the finished screens. The
// tests compare these screens instead of the bytes, because two different command lists may paint
// the same picture.
Screens drawn(const Bytes& picture) {
    auto screens = std::make_unique<agidata::PictureScreens>();
    agidata::PictureWorkspace workspace;
    agidata::draw_picture(picture, *screens, workspace);
    return screens;
}

// The palette is the EGA table in its own order, so a screen's pixel value is also its palette
// index and needs no translation. `across` and `down` tell the writer how many image pixels one
// AGI pixel takes each way.
Bytes png_of(const std::array<std::uint8_t, agidata::kPicturePixels>& screen, int across,
             int down) {
    std::vector<png::Rgb> colours;
    for (const auto& c : agidata::kEgaColours) colours.push_back({c[0], c[1], c[2]});
    png::WorkspaceHandle workspace = png::make_workspace(png::DeflateSettings{});
    return png::write_png(*workspace, {160, 168, screen, across, down}, {colours, -1});
}

// A door painted into the room and a control line moved, as an artist would in an editor.
void edit(agidata::PictureScreens& s) {
    // The door spans columns 60 to 79 and rows 100 to 139, its top four rows in colour 0 and the
    // rest in 6. Screens are stored row after row, 160 pixels each, so its first pixel is 100 *
    // 160 + 60 = 16060.
    for (int y = 100; y < 140; ++y) {
        for (int x = 60; x < 80; ++x) {
            s.visual[static_cast<std::size_t>(y * 160 + x)] = y < 104 ? 0 : 6;
            s.priority[static_cast<std::size_t>(y * 160 + x)] = 11;
        }
    }
    // Row 150 lies below the door's last row, 139, so the two priority edits do not overwrite each
    // other.
    for (int x = 0; x < 160; ++x) s.priority[static_cast<std::size_t>(150 * 160 + x)] = 0;
}

fs::path example(const std::string& name) {
    return fs::path(EXAMPLES_DIR) / name;
}

// The picture goes the whole way round: extracted, drawn as PNGs, edited, imported, packed into
// the volumes and extracted again. The screens edited in memory are the reference for everything
// read back later.
TEST(PictureImport, AnEditedRoomPlaysFromTheRebuiltGame) {
    testsupport::WorkDir dir;
    for (const char* file : {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR", "VOL.0", "VOL.1"}) {
        // Works on copies, since the volumes are rebuilt in place further down.
        fs::copy_file(example("v2") / file, file);
    }
    testing::internal::CaptureStderr();
    ASSERT_EQ(extractor::run_extractor({"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"}), 0);
    testing::internal::GetCapturedStderr();
    // Has to be read before the import, which writes over this very file.
    const Bytes original = testsupport::read_file("pic/PIC.0");

    // Drawn, edited, imported: added to the original's commands.
    ASSERT_EQ(run({"--priority", "-o", "art", "pic/PIC.0"}).status, 0);
    // Starts from the original's own screens, so the images differ from the picture by the edit
    // alone.
    Screens edited = drawn(original);
    edit(*edited);
    // Both images keep the names agipng gave them. The import below is told of the visual one
    // only, yet its priority must come out edited too, so the second image is found through its
    // name.
    testsupport::write_file("art/PIC.0.png", png_of(edited->visual, 2, 1));
    testsupport::write_file("art/PIC.0.priority.png", png_of(edited->priority, 2, 1));
    const Result imported = run({"import", "art/PIC.0.png"});
    ASSERT_EQ(imported.status, 0) << imported.errors;
    EXPECT_EQ(imported.errors, "");
    const Bytes written = testsupport::read_file("pic/PIC.0");
    // 0xFF ends a picture's commands. What comes before it must stand unchanged at the start of
    // the new file, which shows that the import appended commands and did not draw the room anew.
    const auto end = std::find(original.begin(), original.end(), 0xFF);
    EXPECT_TRUE(std::equal(original.begin(), end, written.begin()));

    // Rebuilt and read back from the volumes as the interpreter reads them.
    testing::internal::CaptureStderr();
    ASSERT_EQ(volbuild::run_volbuild({"--overwrite"}), 0);
    testing::internal::GetCapturedStderr();
    // With the extracted files gone, the next read of pic/PIC.0 can only see what the second
    // extraction took from the rebuilt volumes.
    fs::remove_all("pic");
    testing::internal::CaptureStderr();
    ASSERT_EQ(extractor::run_extractor({"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"}), 0);
    testing::internal::GetCapturedStderr();
    const Screens played = drawn(testsupport::read_file("pic/PIC.0"));
    EXPECT_TRUE(played->visual == edited->visual);
    EXPECT_TRUE(played->priority == edited->priority);

    // Unchanged images give the file back byte for byte; --redraw draws the same anew.
    ASSERT_EQ(run({"--priority", "-o", "art", "pic/PIC.0"}).status, 0);
    // The images were just drawn from this file, so they hold no edit. Naming the priority image
    // instead of the visual one must work as well.
    const Bytes rebuilt = testsupport::read_file("pic/PIC.0");
    ASSERT_EQ(run({"import", "art/PIC.0.priority.png"}).status, 0);
    EXPECT_EQ(testsupport::read_file("pic/PIC.0"), rebuilt);
    // A redraw is free to choose other commands for the same pixels, so from here the screens are
    // compared and not the bytes.
    ASSERT_EQ(run({"import", "--redraw", "art/PIC.0.png"}).status, 0);
    const Screens redrawn = drawn(testsupport::read_file("pic/PIC.0"));
    EXPECT_TRUE(redrawn->visual == edited->visual);
    EXPECT_TRUE(redrawn->priority == edited->priority);
}

TEST(PictureImport, EveryScaleAgipngDrawsAtAndPictureNumbersFromNames) {
    const Bytes picture = testsupport::read_file(example("v3/expected/pic/PIC.2"));
    const Screens target = drawn(picture);
    // The empty list stands for agipng's default scale, with no option given.
    const std::vector<std::vector<std::string>> scales = {
        {"--native"}, {}, {"--scale", "2"}, {"--scale", "8"}};
    for (const std::vector<std::string>& scale : scales) {
        // A new directory for each scale, so that no pic/PIC.2 from the round before turns the
        // import into a change of an existing picture.
        testsupport::WorkDir dir;
        testsupport::write_file("PIC.2", picture);
        std::vector<std::string> args = scale;
        args.insert(args.end(), {"--priority", "-o", "art", "PIC.2"});
        ASSERT_EQ(run(args).status, 0);
        // A new picture: pic/PIC.n from the name, drawn anew.
        fs::create_directory("pic");
        const Result imported = run({"import", "art/PIC.2.png"});
        ASSERT_EQ(imported.status, 0) << imported.errors;
        const Screens back = drawn(testsupport::read_file("pic/PIC.2"));
        EXPECT_TRUE(back->visual == target->visual);
        EXPECT_TRUE(back->priority == target->priority);
        // -o names the file; without a priority image a new picture's priority is 4.
        fs::remove("art/PIC.2.priority.png");
        // The pic/PIC.2 imported above still holds the real priorities. The count below must
        // nevertheless reach the whole screen, so nothing of that file may find its way into the
        // one named by -o.
        ASSERT_EQ(run({"import", "-o", "other", "art/PIC.2.png"}).status, 0);
        const Screens other = drawn(testsupport::read_file("other"));
        EXPECT_TRUE(other->visual == target->visual);
        EXPECT_EQ(std::count(other->priority.begin(), other->priority.end(), 4),
                  static_cast<std::ptrdiff_t>(agidata::kPicturePixels));
    }
}

TEST(PictureImport, RefusedImagesNameTheFileThePixelAndTheColourAndWriteNothing) {
    const Bytes picture = testsupport::read_file(example("v2/expected/pic/PIC.1"));
    const Screens target = drawn(picture);
    // `name` only labels failures. An empty `visual` makes the loop build the two-colour block
    // itself, and an empty `expected` leaves the message unchecked.
    struct Case {
        std::string name;
        Bytes visual;
        std::string expected;
    };
    std::vector<png::Rgb> colours;
    for (const auto& c : agidata::kEgaColours) colours.push_back({c[0], c[1], c[2]});
    std::vector<png::Rgb> odd_colours = colours;
    // Changes the palette entry that the top left pixel uses, so the first pixel in reading order
    // is already wrong and the message must name (0, 0).
    odd_colours[target->visual[0]] = {1, 2, 3};
    png::WorkspaceHandle workspace = png::make_workspace(png::DeflateSettings{});
    const Bytes off_colour =
        png::write_png(*workspace, {160, 168, target->visual, 1, 1}, {odd_colours, -1});
    // Index 1 is a proper EGA colour, which leaves the size as the one thing to refuse.
    const std::vector<std::uint8_t> small(100 * 100, 1);
    const Case cases[] = {
        {"a colour that is no EGA colour", off_colour,
         "art/PIC.1.png: pixel (0, 0) is #010203, which is none of the 16 EGA colours\n"},
        {"an image of another size",
         png::write_png(*workspace, {100, 100, small, 1, 1}, {std::span(colours).first(16), -1}),
         "art/PIC.1.png: the image is 100x100, not a whole number of times 160x168 (a "
         "picture's size)\n"},
        {"a block of two colours",
         {},
         "art/PIC.1.png: pixel (1, 0) differs from the others of "
         "its 2x1 block, which is one AGI pixel\n"},
        {"not a PNG", {'n', 'o'}, ""},
    };
    for (const Case& c : cases) {
        testsupport::WorkDir dir;
        fs::create_directory("pic");
        // An existing picture has to be there, or the check that it is still the same after the
        // refusal would prove nothing.
        testsupport::write_file("pic/PIC.1", picture);
        fs::create_directory("art");
        Bytes visual = c.visual;
        if (visual.empty()) {
            // 320x168 with the second pixel of the first block changed.
            std::vector<std::uint8_t> wide(320 * 168);
            // Halving the index doubles each pixel sideways, as 320 is twice 160. Index 323, row 1
            // column 3, takes source pixel 161, row 1 column 1.
            for (std::size_t i = 0; i < wide.size(); ++i) wide[i] = target->visual[i / 2];
            // The right half of the first block gets 1 where it was 0 and 0 otherwise, so it
            // differs from the left half whatever the picture holds, and stays an EGA colour.
            wide[1] = wide[1] == 0 ? 1 : 0;
            visual = png::write_png(*workspace, {320, 168, wide, 1, 1},
                                    {std::span(colours).first(16), -1});
        }
        testsupport::write_file("art/PIC.1.png", visual);
        const Result result = run({"import", "art/PIC.1.png"});
        EXPECT_EQ(result.status, 1) << c.name;
        if (!c.expected.empty()) {
            EXPECT_EQ(result.errors,
                      c.expected +
                          "agipng: nothing was written; the views and pictures are as "
                          "they were\n")
                << c.name;
        }
        EXPECT_EQ(testsupport::read_file("pic/PIC.1"), picture) << c.name;
    }
}

TEST(PictureImport, APictureTooLargeForAVolumeRecordIsRefusedWithItsSize) {
    testsupport::WorkDir dir;
    fs::create_directory("art");
    fs::create_directory("pic");
    // A picture of 60,000 bytes that draws one pixel, and noise on both screens added to it,
    // where no fill helps: the commands added run past what a volume record holds.
    Bytes original = {0xF0, 0x01, 0xF6};
    // The filler value 10 is below 0xF0, where picture commands begin, so it reads as coordinates
    // of the line command 0xF6. With the end byte the file has 60,001 bytes, which fits a record
    // and leaves 5,534 for the import to add.
    original.resize(60000, 10);
    original.push_back(0xFF);
    testsupport::write_file("pic/PIC.4", original);
    std::array<std::uint8_t, agidata::kPicturePixels> visual{};
    std::array<std::uint8_t, agidata::kPicturePixels> priority{};
    // A fixed seed gives the same noise on each run, and unsigned arithmetic wraps by definition.
    // The screens take different bits of the state: the first one, 1103527590, gives visual 6 from
    // bits 16 to 19 and priority 12 from bits 20 to 23.
    std::uint32_t state = 1;
    for (std::size_t i = 0; i < visual.size(); ++i) {
        state = state * 1103515245u + 12345u;
        visual[i] = static_cast<std::uint8_t>(state >> 16 & 15);
        priority[i] = static_cast<std::uint8_t>(state >> 20 & 15);
    }
    testsupport::write_file("art/PIC.4.png", png_of(visual, 1, 1));
    testsupport::write_file("art/PIC.4.priority.png", png_of(priority, 1, 1));
    const Result result = run({"import", "art/PIC.4.png"});
    EXPECT_EQ(result.status, 1);
    // Checked in two pieces, since the size printed between them depends on how the import encodes
    // the noise.
    EXPECT_NE(result.errors.find("art/PIC.4.png: the picture would be "), std::string::npos)
        << result.errors;
    EXPECT_NE(result.errors.find(" bytes, over the 65535 that a volume record holds\n"),
              std::string::npos)
        << result.errors;
    EXPECT_EQ(testsupport::read_file("pic/PIC.4"), original);
}

}  // namespace
