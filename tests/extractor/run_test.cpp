/*
 * Runs the extractor inside the test process on small hand-built directories and volumes, and
 * checks its status, its exact error text and the files it leaves. Most tests create a WorkDir
 * first, because inputs and outputs are named relative to the current folder, then write the
 * inputs, call run() and read the outputs back. The tests of classification and of combined
 * offsets call classify_input on an ExtractorRun held in memory and touch no files. Volume records
 * are laid end to end, so the offsets in the directory bytes depend on the sizes of the records
 * before them.
 */
#include "extractor/run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "agidata/lzw.h"
#include "agidata/lzw_compress.h"
#include "tests/support/files.h"
#include "tests/support/skip.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::read_file;
using testsupport::write_file;

struct RunResult {
    int status;
    std::string errors;
};

// Captures stderr around the call, so `errors` holds the complete text in the order it was
// printed. The status is saved before the capture is closed.
RunResult run(const std::vector<std::string>& names) {
    testing::internal::CaptureStderr();
    int status = extractor::run_extractor(names);
    return {status, testing::internal::GetCapturedStderr()};
}

// A record with the 5-byte header in front of `data`.
Bytes short_record(const Bytes& data) {
    // After the signature 12 34 and a zero byte comes the length, low byte first: 256 bytes of
    // data give 00 01. Only 16 bits are stored, so `data` may hold at most 65535 bytes.
    Bytes record = {0x12, 0x34, 0x00, static_cast<std::uint8_t>(data.size()),
                    static_cast<std::uint8_t>(data.size() >> 8)};
    record.insert(record.end(), data.begin(), data.end());
    return record;
}

bool nothing_created() {
    return !fs::exists("lgc") && !fs::exists("pic") && !fs::exists("view") && !fs::exists("snd");
}

// All cases share one folder, so an output folder created by one of them would also fail those
// after it.
TEST(ExtractorRun, RunEndingFailuresComeBeforeAnythingIsCreated) {
    testsupport::WorkDir dir;
    write_file("LOGDIR", {});
    write_file("PICDIR", {});
    fs::create_directory("folder");
    write_file("words.tok", {1, 2, 3});
    struct Case {
        std::vector<std::string> names;
        std::string errors;
    };
    // The order of the checks shows in the cases. Of five names with the third missing, the
    // missing file is reported and not the count, so inputs are opened one by one before a fifth
    // is refused. Likewise nodir.tok fails on opening, before its name is judged, while the
    // existing words.tok gets as far as the name check.
    const Case cases[] = {
        {{},
         "Usage for AGI v1 and AGI v2.001:\n\t Gravick diskimage [diskimage ...]\n"
         "Usage for AGI v2 and v3:\n\t Gravick dirfile [dirfile ...]\n"},
        {{"LOGDIR", "PICDIR", "nothere", "LOGDIR", "PICDIR"},
         "nothere: No such file or directory\n"},
        {{"LOGDIR", "PICDIR", "LOGDIR", "PICDIR", "LOGDIR"},
         "Error: More than 4 input files given.\n"},
        {{"words.tok"}, "I don't know what file WORDS.TOK is supposed to be.\n"},
        {{"nodir.tok"}, "nodir.tok: No such file or directory\n"},
        {{"folder"}, "folder: Is a directory\n"},
        {{"GAMEDIR"}, "GAMEDIR: No such file or directory\n"},
    };
    // Seven bytes, one less than the four 2-byte offsets that start a combined directory.
    write_file("short/gamedir", {0x08, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08});
    for (const Case& c : cases) {
        RunResult result = run(c.names);
        EXPECT_EQ(result.status, 1) << c.errors;
        EXPECT_EQ(result.errors, c.errors);
        EXPECT_TRUE(nothing_created()) << c.errors;
    }
    RunResult result = run({"short/gamedir"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "SHORT/GAMEDIR: combined directory is too short.\n");
    EXPECT_TRUE(nothing_created());
}

TEST(ExtractorRun, ClassifiesInputsByLengthThenByUpperCasedName) {
    struct Case {
        std::string name;
        std::size_t length;
        extractor::SourceKind kind;
        int separate_kind;  // -1: not a separate directory
        std::string prefix;
    };
    using extractor::SourceKind;
    // A name that starts with one of the four directory names is a separate directory, whatever
    // follows it. With a folder in front, LOGDIR no longer starts the name, so it counts as
    // combined, and the upper-cased path without DIR becomes the volume prefix. The last case has
    // a separate directory's name but the length of a 360 KB disk image (360 * 1024 = 368640), and
    // the length wins.
    const Case cases[] = {
        {"logdir", 9, SourceKind::SeparateDirectories, 0, ""},
        {"LOGDIR.BAK", 9, SourceKind::SeparateDirectories, 0, ""},
        {"picdir", 9, SourceKind::SeparateDirectories, 1, ""},
        {"ViewDir", 9, SourceKind::SeparateDirectories, 2, ""},
        {"SNDDIR", 9, SourceKind::SeparateDirectories, 3, ""},
        {"games/LOGDIR", 9, SourceKind::CombinedDirectory, -1, "GAMES/LOG"},
        {"GAMEDIR", 9, SourceKind::CombinedDirectory, -1, "GAME"},
        {"dir", 9, SourceKind::CombinedDirectory, -1, ""},
        {"LOGDIR", 368640, SourceKind::BooterV2001, -1, ""},
    };
    for (const Case& c : cases) {
        extractor::ExtractorRun state;
        // Nine bytes are enough for a combined directory's 8-byte offset table. Each offset then
        // reads 0x0808, far past the end, which is clamped and not refused.
        state.images[0].bytes = Bytes(c.length, 0x08);
        ASSERT_TRUE(extractor::classify_input(state, c.name)) << c.name;
        EXPECT_EQ(state.source_kind, c.kind) << c.name;
        EXPECT_EQ(state.volume_prefix, c.prefix) << c.name;
        if (c.separate_kind >= 0) {
            EXPECT_EQ(state.directories[c.separate_kind].size(), c.length) << c.name;
        }
    }
}

TEST(ExtractorRun, CombinedDirectoryOffsetsAreClampedToTheFile) {
    struct Case {
        Bytes file;
        std::array<std::size_t, 4> starts;
        std::array<std::size_t, 4> lengths;
    };
    // A directory's length is the next start minus its own, or 0 if that is negative. In the
    // second case the 14-byte file has offsets 11, 8, 200 and 8: 200 becomes 14, the first and
    // third directories are empty, and the second runs from 8 to 14.
    const Case cases[] = {
        // Rising offsets: each directory runs to the next, the last to the end.
        {{8, 0, 11, 0, 11, 0, 14, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {8, 11, 11, 14}, {3, 0, 3, 3}},
        // A falling offset gives an empty directory; one past the end is clamped to the end.
        {{11, 0, 8, 0, 200, 0, 8, 0, 1, 2, 3, 4, 5, 6}, {11, 8, 14, 8}, {0, 6, 0, 6}},
    };
    for (const Case& c : cases) {
        extractor::ExtractorRun state;
        state.images[0].bytes = c.file;
        ASSERT_TRUE(extractor::classify_input(state, "XDIR"));
        for (std::size_t k = 0; k < 4; ++k) {
            // The directories are views into the image's own bytes, not copies, so the pointer
            // difference is the start offset. The image's bytes must therefore stay in place while
            // the directories are used.
            EXPECT_EQ(state.directories[k].data() - state.images[0].bytes.data(),
                      static_cast<std::ptrdiff_t>(c.starts[k]))
                << k;
            EXPECT_EQ(state.directories[k].size(), c.lengths[k]) << k;
        }
    }
}

TEST(ExtractorRun, ExtractsSeparateDirectoriesAndReportsWhatIsMissing) {
    testsupport::WorkDir dir;
    Bytes logic0 = {1, 2, 3};
    Bytes big(256, 0xAB);
    Bytes vol0 = short_record(logic0);  // logic 0 at offset 0
    std::uint32_t big_at = static_cast<std::uint32_t>(vol0.size());
    Bytes record = short_record(big);
    vol0.insert(vol0.end(), record.begin(), record.end());
    std::uint32_t bad_at = static_cast<std::uint32_t>(vol0.size());
    // The header and 3 bytes take 8, the header and 256 bytes take 261, together 269 or 0x10D. The
    // expected message below spells out this position.
    ASSERT_EQ(bad_at, 0x10Du);
    vol0.insert(vol0.end(), {0x12, 0x35, 0, 1, 0, 9});
    write_file("vol.0", vol0);  // lower-case, as copied from an old disk

    // 10 bytes: entries 0, 1 and 2; the last byte is ignored.
    write_file("LOGDIR", {0x00, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(big_at >> 8),
                          static_cast<std::uint8_t>(big_at), 0x20, 0x00, 0x07, 0x55});
    // Entry 0 misplaced (signature 12 35), entry 1 past the volume's end, 2 absent, 3 found.
    write_file("picdir",
               {0x00, static_cast<std::uint8_t>(bad_at >> 8), static_cast<std::uint8_t>(bad_at),
                0x01, 0xA2, 0xB0, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00});
    // Position 0x40 lies inside the data of `big`, where there is no signature.
    write_file("SNDDIR", {0x00, 0x00, 0x40});

    RunResult result = run({"LOGDIR", "picdir", "SNDDIR"});
    // Resources that cannot be found are reported but do not fail the run, unlike outputs that
    // cannot be written.
    EXPECT_EQ(result.status, 0);
    // An entry's top four bits are the volume and the other 20 the position, so 20 00 07 asks for
    // volume 2. A missing volume gives one line, a missing signature two, and the absent entry FF
    // FF FF none.
    EXPECT_EQ(result.errors,
              "lgc/RM.2: VOL.2: No such file or directory\n"
              "pic/PIC.0 not found in volume 0 at position 10d.\n"
              "pic/PIC.0 not found.\n"
              "pic/PIC.1 not found in volume 0 at position 1a2b0.\n"
              "pic/PIC.1 not found.\n"
              "snd/SND.0 not found in volume 0 at position 40.\n"
              "snd/SND.0 not found.\n");
    // The inputs are part of the comparison, so a changed input or a stray output fails it too.
    // PIC.3 equals logic 0 because its entry points at the same record, and a record does not say
    // which kind it holds.
    EXPECT_EQ(testsupport::read_tree("."), (std::map<std::string, Bytes>{
                                               {"LOGDIR", read_file("LOGDIR")},
                                               {"picdir", read_file("picdir")},
                                               {"SNDDIR", read_file("SNDDIR")},
                                               {"vol.0", vol0},
                                               {"lgc/RM.0", logic0},
                                               {"lgc/RM.1", big},
                                               {"pic/PIC.3", logic0},
                                           }));
    // No view directory was given, yet its folder is created.
    EXPECT_TRUE(fs::is_directory("view"));
}

TEST(ExtractorRun, CombinedDirectoryReadsSevenByteHeadersFromPrefixedVolumes) {
    testsupport::WorkDir dir;
    Bytes plain(300);
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i);
    // Length and stored length both 300: copied.
    Bytes vol = {0x12, 0x34, 0x00, 0x2C, 0x01, 0x2C, 0x01};
    vol.insert(vol.end(), plain.begin(), plain.end());
    // Bit 7 set, length 300, stored length 400: not expanded, the length's 300 bytes copied.
    std::uint32_t bit7_at = static_cast<std::uint32_t>(vol.size());
    vol.insert(vol.end(), {0x12, 0x34, 0x82, 0x2C, 0x01, 0x90, 0x01});
    vol.insert(vol.end(), plain.begin(), plain.end());
    // A record cut short by the volume's end: the missing bytes are zero.
    std::uint32_t cut_at = static_cast<std::uint32_t>(vol.size());
    vol.insert(vol.end(), {0x12, 0x34, 0x00, 0x06, 0x00, 0x06, 0x00, 9, 9});
    // The prefix taken from the directory's name is upper-cased, while this file is lower-case and
    // must still be found.
    write_file("longprefix/abcdefghijkvol.12", vol);

    // The offset table gives logic, picture and view one 3-byte entry each. Sound starts at 17,
    // which is the end of the finished file, so it has no entries.
    Bytes directory = {8, 0, 11, 0, 14, 0, 17, 0};
    auto entry = [&](std::uint32_t offset) {
        // 0xC0 puts volume 12 in the top four bits, leaving the low four for the offset's highest
        // bits. The cut record at 614 (0x266) becomes C0 02 66.
        directory.insert(directory.end(), {static_cast<std::uint8_t>(0xC0 | (offset >> 16)),
                                           static_cast<std::uint8_t>(offset >> 8),
                                           static_cast<std::uint8_t>(offset)});
    };
    entry(0);
    entry(bit7_at);
    entry(cut_at);
    write_file("longprefix/ABCDEFGHIJKDIR", directory);

    RunResult result = run({"longprefix/ABCDEFGHIJKDIR"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(read_file("lgc/RM.0"), plain);
    // The record starts at 307, so its data starts at 314, after the 7-byte header.
    Bytes bit7_expected(vol.begin() + bit7_at + 7, vol.begin() + bit7_at + 7 + 300);
    EXPECT_EQ(read_file("pic/PIC.0"), bit7_expected);
    EXPECT_EQ(read_file("view/VIEW.0"), (Bytes{9, 9, 0, 0, 0, 0}));
    EXPECT_FALSE(fs::exists("snd/SND.0"));
}

TEST(ExtractorRun, CompressedRecordCutByTheVolumesEndKeepsItsLengthWithZerosAfterTheExpansion) {
    testsupport::WorkDir dir;
    Bytes data(300);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>("abcab"[i % 5]);
    Bytes compressed = agidata::lzw_compress(data);
    // A stored length equal to the real one would mark the record as a plain copy, so the data has
    // to shrink. The header below has a zero high byte for the stored length, which needs a
    // compressed size under 256.
    ASSERT_LT(compressed.size(), data.size());
    // The header goes on giving the full compressed size, although only half of those bytes are in
    // the volume.
    std::size_t kept = compressed.size() / 2;
    Bytes vol = {0x12, 0x34, 0x00, 0x2C, 0x01, static_cast<std::uint8_t>(compressed.size()), 0x00};
    vol.insert(vol.end(), compressed.begin(),
               compressed.begin() + static_cast<std::ptrdiff_t>(kept));
    write_file("GRVOL.0", vol);
    // The single logic entry is volume 0, position 0. The other three directories start at 11, the
    // end of the file, and are empty.
    write_file("GRDIR", {8, 0, 11, 0, 11, 0, 11, 0, 0, 0, 0});

    RunResult result = run({"GRDIR"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    Bytes written = read_file("lgc/RM.0");
    ASSERT_EQ(written.size(), 300u);
    // The expansion of the stored half, then zeros up to the header's length.
    Bytes expansion(0xFFFF);
    std::size_t count = agidata::lzw_expand({compressed.data(), kept}, expansion);
    // The two bounds make sure that the output has both an expanded part and a zero-filled part to
    // check.
    ASSERT_GT(count, 0u);
    ASSERT_LT(count, 300u);
    Bytes expected(expansion.begin(), expansion.begin() + static_cast<std::ptrdiff_t>(count));
    expected.resize(300, 0);
    EXPECT_EQ(written, expected);
    // `expected` was made with lzw_expand itself, so the start is also compared with the original
    // data.
    EXPECT_TRUE(std::equal(written.begin(), written.begin() + 10, data.begin()));
}

TEST(ExtractorRun, EmptyAndShortDirectoriesHaveNoEntries) {
    testsupport::WorkDir dir;
    write_file("LOGDIR", {});
    // Two bytes are less than one 3-byte entry. There is no volume file either, so any lookup
    // would show up in the error text.
    write_file("PICDIR", {0x00, 0x00});
    RunResult result = run({"LOGDIR", "PICDIR"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_TRUE(fs::is_empty("lgc"));
    EXPECT_TRUE(fs::is_empty("pic"));
}

TEST(ExtractorRun, LaterInputsKeepEarlierDirectoriesOfOtherKinds) {
    testsupport::WorkDir dir;
    Bytes logic = {7, 7};
    Bytes picture = {5};
    Bytes vol = short_record(logic);
    Bytes record = short_record(picture);
    vol.insert(vol.end(), record.begin(), record.end());
    write_file("GAMEVOL.0", vol);
    // Combined: logic entry points at the picture's record, picture entry at offset 7.
    write_file("GAMEDIR", {8, 0, 11, 0, 14, 0, 14, 0, 0, 0, 7, 0, 0, 7});
    write_file("LOGDIR", {0, 0, 0});

    // The order matters: the later LOGDIR replaces only the logic entries and switches the header
    // size, while the picture entries and the prefix remain. Had the combined logic entry
    // survived, RM.0 would hold the picture's byte.
    RunResult result = run({"GAMEDIR", "LOGDIR"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    // LOGDIR replaces the logic directory; the 5-byte header is used with the GAME prefix.
    EXPECT_EQ(read_file("lgc/RM.0"), logic);
    EXPECT_EQ(read_file("pic/PIC.0"), picture);
}

TEST(ExtractorRun, ExistingOutputsAreReplacedWhole) {
    testsupport::WorkDir dir;
    Bytes vol = short_record({1, 2});
    Bytes record = short_record({});
    vol.insert(vol.end(), record.begin(), record.end());
    write_file("VOL.0", vol);
    write_file("LOGDIR", {0, 0, 0, 0, 0, 7});
    write_file("lgc/RM.0", Bytes(5000, 0xEE));  // longer than the new contents
    write_file("lgc/RM.1", {9});                // the resource is empty

    RunResult result = run({"LOGDIR"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file("lgc/RM.0"), (Bytes{1, 2}));
    // An empty resource is still written, so the old byte does not survive.
    EXPECT_EQ(read_file("lgc/RM.1"), Bytes{});
}

TEST(ExtractorRun, OutputsThatCannotBeWrittenMakeTheRunFail) {
    testsupport::WorkDir dir;
    write_file("VOL.0", short_record({1}));
    // Both entries point at the same record, so two outputs are tried and the second shows that
    // the run goes on after a failure.
    write_file("LOGDIR", {0, 0, 0, 0, 0, 0});
    write_file("lgc", {});  // a file where the folder should be

    RunResult result = run({"LOGDIR"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors,
              "lgc/RM.0: Not a directory\n"
              "lgc/RM.1: Not a directory\n");
    EXPECT_TRUE(fs::is_directory("pic"));
}

TEST(ExtractorRun, AFailedWriteIsReportedAndMakesTheRunFail) {
    if (!fs::exists("/dev/full")) AGITOOLS_SKIP_TEST("no /dev/full");
    testsupport::WorkDir dir;
    write_file("VOL.0", short_record({1}));
    write_file("LOGDIR", {0, 0, 0, 0, 0, 0});
    fs::create_directory("lgc");
    // Opening the output follows the link and succeeds, but each write to /dev/full fails for lack
    // of space, so the error arises after the file is open.
    fs::create_symlink("/dev/full", "lgc/RM.0");

    RunResult result = run({"LOGDIR"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "lgc/RM.0: No space left on device\n");
    // The output after the failed one is still written.
    EXPECT_EQ(read_file("lgc/RM.1"), Bytes{1});
}

}  // namespace
