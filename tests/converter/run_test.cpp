// The converter's command line and run, the GAL decoder and the VGM header.
#include "converter/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "converter/messages.h"
#include "tests/converter/support/converter_run.h"
#include "tests/support/files.h"
#include "tests/support/skip.h"
#include "tests/support/work_dir.h"

namespace {

using convertertest::Bytes;
using convertertest::gal_file;
using convertertest::rational_samples;
using convertertest::run_in_process;
using convertertest::split_vgm;
using convertertest::u32_at;
using testsupport::read_file;
using testsupport::WorkDir;
using testsupport::write_file;

// The 64-byte header the converter writes for these values.
Bytes expected_header(std::uint32_t file_length, std::uint32_t total_samples, bool loop,
                      std::uint32_t gd3_offset = 0, std::uint8_t feedback = 6) {
    // Bytes not set below stay 0. The header is put together here without build_vgm_header, so a
    // wrong field there shows up as a difference.
    Bytes header(64, 0);
    const auto put = [&](std::size_t at, std::uint32_t value) {
        // Little-endian: 3,579,545 is 0x00369E99 and becomes 99 9E 36 00.
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    header[0] = 'V';
    header[1] = 'g';
    header[2] = 'm';
    header[3] = ' ';
    // The length field counts from its own position, 4 bytes into the file.
    put(0x04, file_length - 4);
    put(0x08, 0x170);
    put(0x0C, 3579545);
    // The offset is relative to 0x14, where it is stored; 0 says that there is no tag.
    put(0x14, gd3_offset);
    put(0x18, total_samples);
    // Also relative to its own position: 0x1C + 0x24 = 0x40, the first command after the header.
    // With the loop length equal to the total, the whole file repeats.
    put(0x1C, loop ? 0x24 : 0);
    put(0x20, loop ? total_samples : 0);
    header[0x28] = feedback;
    header[0x2A] = 16;
    header[0x2B] = 5;
    // 0x34 + 0x0C = 0x40, so the commands begin right behind the 64 bytes.
    put(0x34, 0x0C);
    return header;
}

Bytes concat(const Bytes& a, const Bytes& b) {
    Bytes all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

// --- GAL sounds through the run --------------------------------------------------------------

TEST(GalRun, LengthWordOnlyWithDefaultOptions) {
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    const auto result = run_in_process({"in.gal", "out.vgm"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    // One tick, then attenuation 15 for the four channels, then the end command. The wait stands
    // in front so that what was playing still sounds for its last tick. 64 + 12 bytes make 76.
    const Bytes commands = {0x61, 0x76, 0x09, 0x50, 0x9F, 0x50, 0xBF, 0x50, 0xDF, 0x50, 0xFF, 0x66};
    const Bytes file = read_file("out.vgm");
    ASSERT_EQ(file.size(), 76u);
    EXPECT_EQ(file, concat(expected_header(76, 2422, false), commands));
    EXPECT_EQ(u32_at(file, 0x04), 72u);
}

// A looped sound gets no closing silence, since playback goes on from the start: 64 + 4 bytes make
// 68.
TEST(GalRun, LengthWordOnlyWithLoop) {
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    const auto result = run_in_process({"in.gal", "out.vgm", "--loop"});
    EXPECT_EQ(result.status, 0);
    const Bytes file = read_file("out.vgm");
    ASSERT_EQ(file.size(), 68u);
    EXPECT_EQ(file, concat(expected_header(68, 2422, true), {0x61, 0x76, 0x09, 0x66}));
    EXPECT_EQ(u32_at(file, 0x1C), 0x24u);
    EXPECT_EQ(u32_at(file, 0x20), 2422u);
}

// The record is a count of 1, the byte 0x90 and a delay byte. A delay of 255 ends the sound and
// turns looping on, over --noloop; it does not wait 255 ticks, but just the one tick that an
// ending adds.
TEST(GalRun, EndByte255LoopsWhateverTheOptionsSay) {
    WorkDir dir;
    write_file("in.gal", gal_file({0x01, 0x90, 0xFF}));
    const auto result = run_in_process({"--noloop", "in.gal", "out.vgm"});
    EXPECT_EQ(result.status, 0);
    const auto vgm = split_vgm(read_file("out.vgm"));
    EXPECT_EQ(vgm.header, expected_header(64 + 6, 2422, true));
    EXPECT_EQ(vgm.commands, (Bytes{0x50, 0x90, 0x61, 0x76, 0x09, 0x66}));
}

// The same record with delay 0, which ends the sound and turns looping off, over --loop, so the
// closing silence is written.
TEST(GalRun, EndByte0DoesNotLoopWhateverTheOptionsSay) {
    WorkDir dir;
    write_file("in.gal", gal_file({0x01, 0x90, 0x00}));
    const auto result = run_in_process({"--loop", "in.gal", "out.vgm"});
    EXPECT_EQ(result.status, 0);
    const auto vgm = split_vgm(read_file("out.vgm"));
    const Bytes commands = {0x50, 0x90, 0x61, 0x76, 0x09, 0x50, 0x9F,
                            0x50, 0xBF, 0x50, 0xDF, 0x50, 0xFF, 0x66};
    EXPECT_EQ(vgm.commands, commands);
    EXPECT_EQ(vgm.header, expected_header(64 + commands.size(), 2422, false));
}

TEST(GalRun, DataWithoutEndByteLeavesLoopToTheOptions) {
    // One record: the byte 0x90 and a delay of 5 ticks; then the data ends: 6 ticks in all.
    const Bytes sound = gal_file({0x01, 0x90, 0x05});
    {
        WorkDir dir;
        write_file("in.gal", sound);
        // 6 ticks are 6 * 2,422 samples plus one from the carry (6 * 658 = 3,948), which is 14,533
        // or 0x38C5.
        ASSERT_EQ(run_in_process({"in.gal", "out.vgm", "--loop"}).status, 0);
        const auto vgm = split_vgm(read_file("out.vgm"));
        EXPECT_EQ(vgm.commands, (Bytes{0x50, 0x90, 0x61, 0xC5, 0x38, 0x66}));
        EXPECT_EQ(vgm.header, expected_header(64 + 6, rational_samples(6), true));
    }
    {
        // The second run needs a folder of its own: without --overwrite, an out.vgm from the first
        // run would be refused.
        WorkDir dir;
        write_file("in.gal", sound);
        ASSERT_EQ(run_in_process({"in.gal", "out.vgm", "--noloop"}).status, 0);
        const auto vgm = split_vgm(read_file("out.vgm"));
        EXPECT_EQ(vgm.commands, (Bytes{0x50, 0x90, 0x61, 0xC5, 0x38, 0x50, 0x9F, 0x50, 0xBF, 0x50,
                                       0xDF, 0x50, 0xFF, 0x66}));
        EXPECT_EQ(u32_at(vgm.header, 0x18), rational_samples(6));
        EXPECT_EQ(u32_at(vgm.header, 0x1C), 0u);
    }
}

// The four silence bytes are already in the latch cache, so the closing silence is dropped, and a
// dropped byte does not flush. That is why the whole wait of 7,266 samples, 0x1C62, stands in one
// piece before the end command.
TEST(GalRun, ClosingSilenceSkipsChannelsAlreadySilent) {
    WorkDir dir;
    write_file("in.gal", gal_file({0x04, 0x9F, 0xBF, 0xDF, 0xFF, 0x02, 0x00, 0x00}));
    ASSERT_EQ(run_in_process({"in.gal", "out.vgm"}).status, 0);
    const auto vgm = split_vgm(read_file("out.vgm"));
    // 2 ticks, then the record of no bytes ends the sound; the added tick: 3 ticks pending,
    // written by the final flush.
    EXPECT_EQ(vgm.commands,
              (Bytes{0x50, 0x9F, 0x50, 0xBF, 0x50, 0xDF, 0x50, 0xFF, 0x61, 0x62, 0x1C, 0x66}));
    EXPECT_EQ(u32_at(vgm.header, 0x18), rational_samples(3));
}

// The second 0x80 is unchanged and dropped; 0x06 is not, and as it follows a data byte, the latch
// is sent again in front of it. The cache thus lasts from record to record.
TEST(GalRun, RepeatedWritesAreDroppedAcrossRecords) {
    WorkDir dir;
    write_file("in.gal", gal_file({0x02, 0x80, 0x05, 0x01, 0x02, 0x80, 0x06, 0x00}));
    ASSERT_EQ(run_in_process({"in.gal", "out.vgm", "--loop"}).status, 0);
    // Not the end byte 0 here: --loop is overridden by it; the silence follows the last wait.
    const auto vgm = split_vgm(read_file("out.vgm"));
    EXPECT_EQ(vgm.commands,
              (Bytes{0x50, 0x80, 0x50, 0x05, 0x61, 0x76, 0x09, 0x50, 0x80, 0x50, 0x06, 0x61,
                     0x76, 0x09, 0x50, 0x9F, 0x50, 0xBF, 0x50, 0xDF, 0x50, 0xFF, 0x66}));
    EXPECT_EQ(u32_at(vgm.header, 0x18), 4844u);  // carries 658 then 1316
}

// --- Format detection --------------------------------------------------------------------

TEST(DetectFormat, LengthWordComesFirst) {
    // A size equal to the first word plus 2 means GAL, even for a file that starts with 08 00 like
    // AGI v2: 8 + 2 = 10. One byte less or more and those two bytes decide; 08 01 goes to AGI v1.
    const Bytes ten = {0x08, 0x00, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(converter::detect_format(ten), converter::SoundFormat::Gal);
    const Bytes nine = {0x08, 0x00, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(converter::detect_format(nine), converter::SoundFormat::AgiV2);
    const Bytes eleven = {0x08, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(converter::detect_format(eleven), converter::SoundFormat::AgiV2);
    const Bytes v1 = {0x08, 0x01, 1, 2, 3, 4};
    EXPECT_EQ(converter::detect_format(v1), converter::SoundFormat::AgiV1);
    const Bytes two = {0x00, 0x00};
    EXPECT_EQ(converter::detect_format(two), converter::SoundFormat::Gal);
    const Bytes two_v2 = {0x08, 0x00};
    EXPECT_EQ(converter::detect_format(two_v2), converter::SoundFormat::AgiV2);
}

// The closing silence repeats values that the record has set and is dropped, so the one tick comes
// from the final flush, directly before 0x66.
TEST(GalRun, TenByteFileBeginningWith8IsGal) {
    WorkDir dir;
    // Length word 8, then a record of 6 bytes and the end byte 0 (8 bytes).
    write_file("in.gal", {0x08, 0x00, 0x06, 0x9F, 0xBF, 0xDF, 0xFF, 0xE0, 0x03, 0x00});
    ASSERT_EQ(run_in_process({"in.gal", "out.vgm"}).status, 0);
    const auto vgm = split_vgm(read_file("out.vgm"));
    EXPECT_EQ(vgm.commands, (Bytes{0x50, 0x9F, 0x50, 0xBF, 0x50, 0xDF, 0x50, 0xFF, 0x50, 0xE0, 0x50,
                                   0x03, 0x61, 0x76, 0x09, 0x66}));
}

// --- Malformed GAL input --------------------------------------------------------------------

TEST(GalRun, EmptyInputIsRefused) {
    WorkDir dir;
    write_file("empty.snd", {});
    const auto result = run_in_process({"empty.snd", "out.vgm"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "empty.snd: File is shorter than 2 bytes, so it is no sound file; "
              "exiting.\n");
    // A refused input leaves no output behind, not even an empty file.
    EXPECT_FALSE(std::filesystem::exists("out.vgm"));
}

// The length word needs two bytes, so a single byte is refused like an empty file.
TEST(GalRun, OneByteInputIsRefused) {
    WorkDir dir;
    write_file("one.snd", {0x00});
    const auto result = run_in_process({"one.snd", "out.vgm"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("one.snd"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("out.vgm"));
}

// The count is cut to what the data holds; taken at its word, it would read three bytes past the
// end.
TEST(GalRun, RecordBytesPastTheDataAreNotRead) {
    WorkDir dir;
    // The record claims 5 bytes, 2 are there, no delay byte: both are written, then the sound
    // ends as at the end of the data (one tick; loop from the options).
    write_file("in.gal", gal_file({0x05, 0x90, 0xB0}));
    ASSERT_EQ(run_in_process({"in.gal", "out.vgm", "--loop"}).status, 0);
    const auto vgm = split_vgm(read_file("out.vgm"));
    EXPECT_EQ(vgm.commands, (Bytes{0x50, 0x90, 0x50, 0xB0, 0x61, 0x76, 0x09, 0x66}));
    EXPECT_EQ(u32_at(vgm.header, 0x1C), 0x24u);
}

// No end byte was read, so the default options decide: not looped, and the closing silence
// follows. 2 ticks are 4,844 samples (0x12EC), and the ending adds another wait of 2,422.
TEST(GalRun, DelayBytePastTheDataEndsTheSound) {
    WorkDir dir;
    write_file("in.gal", gal_file({0x01, 0x03, 0x02, 0x90, 0xB0}));
    ASSERT_EQ(run_in_process({"in.gal", "out.vgm"}).status, 0);
    const auto vgm = split_vgm(read_file("out.vgm"));
    // Record 1: the data byte 0x03 (register 0, no latch before it) and a delay of 2 ticks.
    // Record 2: a count of 0x90 with only 0xB0 inside the data, and no delay byte.
    EXPECT_EQ(vgm.commands, (Bytes{0x50, 0x03, 0x61, 0xEC, 0x12, 0x50, 0xB0, 0x61, 0x76, 0x09, 0x50,
                                   0x9F, 0x50, 0xBF, 0x50, 0xDF, 0x50, 0xFF, 0x66}));
}

// A record of no bytes with a delay of 4 ticks, then a count with nothing behind it, which ends
// the sound like missing data and adds 1 tick.
TEST(GalRun, CountByteAloneAtTheEnd) {
    WorkDir dir;
    write_file("in.gal", gal_file({0x00, 0x04, 0x07}));
    ASSERT_EQ(run_in_process({"in.gal", "out.vgm", "--loop"}).status, 0);
    const auto vgm = split_vgm(read_file("out.vgm"));
    EXPECT_EQ(vgm.commands, (Bytes{0x61, 0x4F, 0x2F, 0x66}));  // 5 ticks: 12,111 samples
    EXPECT_EQ(u32_at(vgm.header, 0x18), rational_samples(5));
}

// --- The command line --------------------------------------------------------------------

const char kExpectedUsage[] =
    "Tollisend v1.02\n\n"
    "Usage:\t\tTollisend SNDname VGMname [options]\n\nOptions:\n"
    "--overwrite\tOverwrite output files if they exist.\n--nooverwrite\tDo not overwrite output "
    "files if they exist (default).\n"
    "--loop\t\tSet VGM loop fields to continuously loop the entire file (1).\n--noloop\tLeave "
    "the loop fields empty in the output file (1, default).\n"
    "--endticks\tAdditional ticks to wait at end (default: 0).\n"
    "--envelopes2\tApply AGI v2.9xx envelopes to all notes (2).\n--envelopes3\tApply AGI v3 "
    "envelopes to all notes (2).\n--noenvelopes\tLeave note envelopes as they are (default).\n"
    "--fixstuck\tFix stuck notes in AGI v1 files.\n--nofixstuck\tDo not fix stuck notes in AGI "
    "v1 files (default).\n"
    "--title\t\tSpecify an English title for the GD3 tag. (3).\n"
    "--fbsn\t\tSpecify SN76489-specific noise feedback pattern (default).\n--fbncr\t\tSpecify "
    "NCR8496-specific noise feedback pattern.\n\n"
    "\n(1) Only valid on AGI sound files; GAL sound files include loop information."
    "\n(2) Only valid on AGI v2/3 files; ignored on AGI v1 and GAL files."
    "\n(3) Requires a newline-separated text file named GD3.INF in the current\n    directory "
    "that species all the other fields for the GD3 tag.\n";

// The text is spelled out a second time above, so an edit to kUsageText has to be made in both
// places.
TEST(CommandLine, UsageTextIsExact) {
    EXPECT_STREQ(converter::kUsageText, kExpectedUsage);
}

// Options do not count as names: the third list has three arguments but just one name. The usage
// then goes to standard output, with status 1.
TEST(CommandLine, TooFewNamesShowUsage) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"in.gal"},
          std::vector<std::string>{"--loop", "in.gal", "--overwrite"}}) {
        WorkDir dir;
        const auto result = run_in_process(args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, kExpectedUsage);
        EXPECT_EQ(result.err, "");
    }
}

// Arguments are taken left to right and the third name stops the parsing, so the unknown -x is not
// reported.
TEST(CommandLine, ThirdFileNameEndsTheRunBeforeLaterArguments) {
    WorkDir dir;
    write_file("a.gal", {0x00, 0x00});
    const auto result = run_in_process({"a.gal", "b.vgm", "c.vgm", "--loop", "-x"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "More than two filenames specified; exiting.\n");
    EXPECT_FALSE(std::filesystem::exists("b.vgm"));
}

// Messages for arguments before the third name are still printed. No usage text follows, and none
// of the named files has to exist.
TEST(CommandLine, ThirdFileNameWinsOverTooFewChecks) {
    WorkDir dir;
    const auto result = run_in_process({"-q", "a", "b", "c"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "-q: unknown argument; ignoring.\n"
              "More than two filenames specified; exiting.\n");
}

// Options match exactly, in case and in full length. A lone "-" counts as an unknown option too,
// not as a file name.
TEST(CommandLine, UnknownArgumentsAreReportedAndIgnored) {
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    const auto result =
        run_in_process({"-", "in.gal", "-l", "--LOOP", "out.vgm", "--loops", "---loop"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err,
              "-: unknown argument; ignoring.\n"
              "-l: unknown argument; ignoring.\n"
              "--LOOP: unknown argument; ignoring.\n"
              "--loops: unknown argument; ignoring.\n"
              "---loop: unknown argument; ignoring.\n");
    // 76 bytes rather than 68 shows that --LOOP, --loops and ---loop did not turn looping on.
    EXPECT_EQ(read_file("out.vgm").size(), 76u);
}

// An option changes its setting as it is read, so of two opposite ones the later holds: --fbsn and
// then --fbncr leaves 0x22.
TEST(CommandLine, OptionsAndNamesMixInAnyOrderAndTheLastWins) {
    converter::RunSettings settings;
    ASSERT_TRUE(converter::parse_command_line(
        {"--loop", "in", "--envelopes3", "--fbncr", "--overwrite", "out", "--noloop", "--fixstuck",
         "--noenvelopes", "--nooverwrite", "--nofixstuck", "--fbsn", "--fbncr"},
        settings));
    EXPECT_FALSE(settings.loop);
    EXPECT_EQ(settings.envelopes, converter::Envelopes::Off);
    EXPECT_FALSE(settings.overwrite);
    EXPECT_FALSE(settings.fixstuck);
    EXPECT_EQ(settings.noise_feedback, 0x22);
    EXPECT_EQ(settings.input_path, "in");
    EXPECT_EQ(settings.output_path, "out");

    converter::RunSettings other;
    // Parsing succeeds without any file name; input_path just stays empty, and it is left to the
    // run to print the usage.
    ASSERT_TRUE(converter::parse_command_line(
        {"--envelopes2", "--noloop", "--loop", "--fixstuck", "--overwrite", "--envelopes3"},
        other));
    EXPECT_TRUE(other.loop);
    EXPECT_EQ(other.envelopes, converter::Envelopes::AgiV3);
    EXPECT_TRUE(other.fixstuck);
    EXPECT_TRUE(other.overwrite);
    EXPECT_EQ(other.noise_feedback, 6);
    EXPECT_FALSE(other.input_path.has_value());
    EXPECT_FALSE(other.title.has_value());

    converter::RunSettings v2;
    ASSERT_TRUE(converter::parse_command_line({"--envelopes3", "--envelopes2"}, v2));
    EXPECT_EQ(v2.envelopes, converter::Envelopes::AgiV2);
}

// Checks through a whole run what the parser test above checks in the settings: with looping off,
// the loop offset is 0 and the four silence commands bring the file to 76 bytes.
TEST(CommandLine, LoopThenNoloopLeavesLoopOff) {
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    ASSERT_EQ(run_in_process({"in.gal", "out.vgm", "--loop", "--noloop"}).status, 0);
    const Bytes file = read_file("out.vgm");
    EXPECT_EQ(file.size(), 76u);
    EXPECT_EQ(u32_at(file, 0x1C), 0u);
}

// The argument after --title is consumed whatever it looks like: --loop becomes the title and does
// not switch looping on, and in the last case "in" is no file name.
TEST(CommandLine, TitleTakesTheNextArgumentEvenAnOption) {
    converter::RunSettings settings;
    ASSERT_TRUE(converter::parse_command_line({"--title", "--loop", "in", "out"}, settings));
    EXPECT_EQ(settings.title, "--loop");
    EXPECT_FALSE(settings.loop);
    EXPECT_EQ(settings.input_path, "in");

    converter::RunSettings last_wins;
    ASSERT_TRUE(converter::parse_command_line({"--title", "a", "--title", "b"}, last_wins));
    EXPECT_EQ(last_wins.title, "b");

    converter::RunSettings name;
    ASSERT_TRUE(converter::parse_command_line({"--title", "in", "x", "y"}, name));
    EXPECT_EQ(name.title, "in");
    EXPECT_EQ(name.input_path, "x");
    EXPECT_EQ(name.output_path, "y");
}

// An option without its value is reported and skipped, and the conversion goes on with status 0.
// For --endticks that leaves 0 extra ticks, so the total is the single tick of 2,422 samples.
TEST(CommandLine, TitleOrEndticksAsLastArgument) {
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    auto result = run_in_process({"in.gal", "out.vgm", "--title"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "--title requires an argument that was not given; ignoring.\n");
    EXPECT_EQ(read_file("out.vgm").size(), 76u);

    // Another output name, since out.vgm now exists and --overwrite is not given.
    result = run_in_process({"in.gal", "out2.vgm", "--endticks"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "--endticks requires an argument that was not given; ignoring.\n");
    EXPECT_EQ(u32_at(read_file("out2.vgm"), 0x18), 2422u);
}

// The value is consumed with its option; counted as a name, "12" would make "out" the third one
// and stop the parsing.
TEST(CommandLine, EndticksValueIsNotAFileName) {
    converter::RunSettings settings;
    ASSERT_TRUE(converter::parse_command_line({"--endticks", "12", "in", "out"}, settings));
    EXPECT_EQ(settings.end_ticks, 12);
    EXPECT_EQ(settings.input_path, "in");
    EXPECT_EQ(settings.output_path, "out");
}

// 0x means hexadecimal, a leading 0 octal, anything else decimal, and reading stops at the first
// character that is no digit of the base. So "09" is octal 0 with the 9 left over, and "abc" is 0.
TEST(EndTicks, ParsedLikeStrtolWithBase0AndClamped) {
    EXPECT_EQ(converter::parse_end_ticks("0x10"), 16);
    EXPECT_EQ(converter::parse_end_ticks("0X1f"), 31);
    EXPECT_EQ(converter::parse_end_ticks("010"), 8);
    EXPECT_EQ(converter::parse_end_ticks("10"), 10);
    EXPECT_EQ(converter::parse_end_ticks("abc"), 0);
    EXPECT_EQ(converter::parse_end_ticks(""), 0);
    EXPECT_EQ(converter::parse_end_ticks("0x"), 0);
    EXPECT_EQ(converter::parse_end_ticks("  \t7"), 7);
    EXPECT_EQ(converter::parse_end_ticks("+7"), 7);
    EXPECT_EQ(converter::parse_end_ticks("-5"), -5);
    EXPECT_EQ(converter::parse_end_ticks("12abc"), 12);
    EXPECT_EQ(converter::parse_end_ticks("09"), 0);
    // The signed 32-bit range, also where long has 64 bits.
    EXPECT_EQ(converter::parse_end_ticks("4294967296"), 2147483647);
    EXPECT_EQ(converter::parse_end_ticks("2147483648"), 2147483647);
    EXPECT_EQ(converter::parse_end_ticks("2147483647"), 2147483647);
    // The minimum is written as a subtraction because 2147483648 without its sign does not fit a
    // 32-bit int.
    EXPECT_EQ(converter::parse_end_ticks("-2147483649"), -2147483647 - 1);
    EXPECT_EQ(converter::parse_end_ticks("99999999999999999999999"), 2147483647);
    EXPECT_EQ(converter::parse_end_ticks("-99999999999999999999999"), -2147483647 - 1);
}

// Total samples of the length-word-only GAL file with --loop and the given --endticks.
std::uint32_t looped_total_with_endticks(const std::string& value, Bytes* commands = nullptr) {
    // Made anew for each call, so that a test can call this repeatedly without --overwrite.
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    const auto result = run_in_process({"in.gal", "out.vgm", "--loop", "--endticks", value});
    EXPECT_EQ(result.status, 0) << value;
    const Bytes file = read_file("out.vgm");
    // The caller may leave commands null when the total is enough.
    if (commands) *commands = split_vgm(file).commands;
    return u32_at(file, 0x18);
}

// The ending's own tick comes on top: 0x10 is 16 + 1 = 17 ticks, 010 is octal, 8 + 1 = 9. Text
// that is no number adds 0 ticks.
TEST(EndTicks, AddToTheFinalWait) {
    EXPECT_EQ(looped_total_with_endticks("0x10"), rational_samples(17));
    EXPECT_EQ(looped_total_with_endticks("010"), rational_samples(9));
    EXPECT_EQ(looped_total_with_endticks("none"), rational_samples(1));
    EXPECT_EQ(looped_total_with_endticks("-0"), rational_samples(1));
}

// -1 cancels the ending's tick and -100 leaves -99 pending. A flush writes nothing for zero or
// less, so the file holds just the end command.
TEST(EndTicks, NegativeValueTakesTicksAwayFromTheFinalWait) {
    Bytes commands;
    EXPECT_EQ(looped_total_with_endticks("-1", &commands), 0u);
    EXPECT_EQ(commands, (Bytes{0x66}));
    EXPECT_EQ(looped_total_with_endticks("-100", &commands), 0u);
    EXPECT_EQ(commands, (Bytes{0x66}));
}

// Extra ticks are a wait of their own behind the silence commands, so they are quiet and do not
// prolong the last note.
TEST(EndTicks, ComeAfterTheClosingSilence) {
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    ASSERT_EQ(run_in_process({"in.gal", "out.vgm", "--endticks", "2"}).status, 0);
    const auto vgm = split_vgm(read_file("out.vgm"));
    // 1 tick before the silence (carry 658), then 2 ticks: (2 * 7,569,408 + 658) / 3,125.
    EXPECT_EQ(vgm.commands, (Bytes{0x61, 0x76, 0x09, 0x50, 0x9F, 0x50, 0xBF, 0x50, 0xDF, 0x50, 0xFF,
                                   0x61, 0xEC, 0x12, 0x66}));
    EXPECT_EQ(u32_at(vgm.header, 0x18), 2422u + 4844u);
}

TEST(CommandLine, FeedbackOptionsSetTheHeader) {
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    ASSERT_EQ(run_in_process({"in.gal", "ncr.vgm", "--fbncr"}).status, 0);
    ASSERT_EQ(run_in_process({"in.gal", "sn.vgm", "--fbncr", "--fbsn"}).status, 0);
    const Bytes ncr = read_file("ncr.vgm");
    // The field at 0x28 has 16 bits, low byte first: 0x0022, so the byte at 0x29 is 0.
    EXPECT_EQ(ncr[0x28], 0x22);
    EXPECT_EQ(ncr[0x29], 0x00);
    EXPECT_EQ(read_file("sn.vgm")[0x28], 0x06);
}

// --- Inputs and outputs ------------------------------------------------------------------

TEST(Output, ExistingOutputWithoutOverwriteIsLeftUnchanged) {
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    write_file("out.vgm", {1, 2, 3});
    const auto result = run_in_process({"in.gal", "out.vgm"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "out.vgm: File already exists, and --overwrite was not specified.\n");
    EXPECT_EQ(read_file("out.vgm"), (Bytes{1, 2, 3}));

    // The later --nooverwrite cancels --overwrite, so the file is refused again.
    const auto again = run_in_process({"in.gal", "out.vgm", "--overwrite", "--nooverwrite"});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(read_file("out.vgm"), (Bytes{1, 2, 3}));
}

// The link takes the name although its target is missing, so trying to open it for reading would
// suggest that nothing is there. The check has to see the link itself.
TEST(Output, OutputThatExistsButDoesNotOpenForReadingIsNotReplaced) {
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    std::filesystem::create_symlink("target.vgm", "out.vgm");  // a link to nothing
    const auto result = run_in_process({"in.gal", "out.vgm"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "out.vgm: File already exists, and --overwrite was not specified.\n");
    EXPECT_FALSE(std::filesystem::exists("target.vgm"));

    // With --overwrite the bytes go through the link and create its target.
    const auto replaced = run_in_process({"in.gal", "out.vgm", "--overwrite"});
    EXPECT_EQ(replaced.status, 0);
    EXPECT_EQ(read_file("target.vgm").size(), 76u);
}

TEST(Output, ExistingOutputWithOverwriteIsReplaced) {
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    // Longer than the new file, so that a leftover tail would show in the size.
    write_file("out.vgm", Bytes(500, 7));
    const auto result = run_in_process({"in.gal", "out.vgm", "--overwrite"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read_file("out.vgm").size(), 76u);
}

// Names of the entries in the current folder.
std::vector<std::string> folder_entries() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives entries in no fixed order, so they are sorted to be compared with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Output, ReplacementLeavesNoTemporaryFileAndKeepsPermissions) {
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    write_file("out.vgm", Bytes(500, 7));
    // Owner may read and write, group may read. A file created anew would get its mode from the
    // umask, so the old mode has to be carried over.
    std::filesystem::permissions("out.vgm", std::filesystem::perms(0640));
    const auto result = run_in_process({"in.gal", "out.vgm", "--overwrite"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"in.gal", "out.vgm"}));
    EXPECT_EQ(std::filesystem::status("out.vgm").permissions(), std::filesystem::perms(0640));
}

// A link as the output name stays a link; the file it leads to, through a chain of links and a
// relative target in another folder, is the one replaced.
TEST(Output, LinkAsOutputNameReplacesTheFileItNames) {
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    std::filesystem::create_directory("music");
    write_file("music/theme.vgm", Bytes(500, 7));
    std::filesystem::create_symlink("music/theme.vgm", "second");
    // out.vgm leads to second, which leads to music/theme.vgm. Replacing the first name itself
    // would lose a link and leave the theme at 500 bytes.
    std::filesystem::create_symlink("second", "out.vgm");
    const auto result = run_in_process({"in.gal", "out.vgm", "--overwrite"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(std::filesystem::is_symlink("out.vgm"));
    EXPECT_TRUE(std::filesystem::is_symlink("second"));
    EXPECT_EQ(read_file("music/theme.vgm").size(), 76u);
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"in.gal", "music", "out.vgm", "second"}));
    // folder_entries lists the current folder, so the test moves into music to see that nothing
    // was left beside the target. Relative names resolve there from now on.
    std::filesystem::current_path("music");
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"theme.vgm"}));
}

TEST(Output, SameNameForBothFiles) {
    WorkDir dir;
    write_file("same.snd", {0x00, 0x00});
    const auto refused = run_in_process({"same.snd", "same.snd"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "same.snd: File already exists, and --overwrite was not specified.\n");
    EXPECT_EQ(read_file("same.snd"), (Bytes{0x00, 0x00}));

    // The input has to be read completely before the output is replaced, or the run would destroy
    // its own source.
    const auto replaced = run_in_process({"same.snd", "same.snd", "--overwrite"});
    EXPECT_EQ(replaced.status, 0);
    const Bytes file = read_file("same.snd");
    ASSERT_EQ(file.size(), 76u);
    EXPECT_EQ(file[0], 'V');
}

// The message has perror's form: the name as given, a colon and the system's text for the error.
TEST(Input, MissingInputIsReportedWithPerror) {
    WorkDir dir;
    const auto result = run_in_process({"missing.snd", "out.vgm"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "missing.snd: No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists("out.vgm"));
}

// On Linux a folder can be opened for reading and fails at the first read, so an error there has
// to be reported as much as a failed open.
TEST(Input, FolderAsInputIsReportedWithPerror) {
    WorkDir dir;
    std::filesystem::create_directory("folder");
    const auto result = run_in_process({"folder", "out.vgm"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "folder: Is a directory\n");
    EXPECT_FALSE(std::filesystem::exists("out.vgm"));
}

// Missing parent folders are not created; the failure to open is reported under the full name that
// was given.
TEST(Output, OutputThatCannotBeCreatedIsReportedWithPerror) {
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    const auto result = run_in_process({"in.gal", "no/such/folder/out.vgm"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "no/such/folder/out.vgm: No such file or directory\n");
}

// Without --overwrite the existence check answers first; with it, the attempt to write fails, and
// the folder stays as it is.
TEST(Output, FolderAsOutput) {
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    std::filesystem::create_directory("out");
    auto result = run_in_process({"in.gal", "out"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "out: File already exists, and --overwrite was not specified.\n");
    result = run_in_process({"in.gal", "out", "--overwrite"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "out: Is a directory\n");
    EXPECT_TRUE(std::filesystem::is_directory("out"));
}

// A failed write is reported with perror; the status is 1.
TEST(Output, FailedWriteIsReported) {
    // /dev/full can be opened but fails writes with ENOSPC. It exists already, hence --overwrite
    // below, and not every system has it.
    if (!std::filesystem::exists("/dev/full")) AGITOOLS_SKIP_TEST("no /dev/full");
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    const auto result = run_in_process({"in.gal", "/dev/full", "--overwrite"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "/dev/full: No space left on device\n");
    // A failed write removes a partial regular file but must leave a device in place.
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

// --- Too long for the header's 32-bit fields ---------------------------

TEST(TooLong, EndTicksBeyondThe32BitSampleCountFail) {
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    // 2,000,000 ticks alone are 4,844,421,120 samples, above the 4,294,967,295 that a 32-bit field
    // holds.
    const auto result = run_in_process({"in.gal", "out.vgm", "--endticks", "2000000"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "in.gal: Sound is too long for a VGM file (more than 4294967295 "
              "samples); exiting.\n");
    EXPECT_FALSE(std::filesystem::exists("out.vgm"));
}

// 4294967296 is 2^32: cut to 32 bits it would be 0 and give a normal one-tick file. Clamped to
// 2,147,483,647 ticks it is too long.
TEST(TooLong, ClampedHugeEndTicksFail) {
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    const auto result = run_in_process({"in.gal", "out.vgm", "--loop", "--endticks", "4294967296"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("too long"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("out.vgm"));
}

TEST(TooLong, LongestEndTicksThatFitAreWritten) {
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    // With --loop, 1 + 1,773,159 ticks = 1,773,160 ticks = 4,294,966,876 samples: they fit.
    auto result = run_in_process({"in.gal", "out.vgm", "--loop", "--endticks", "1773159"});
    EXPECT_EQ(result.status, 0);
    const auto vgm = split_vgm(read_file("out.vgm"));
    EXPECT_EQ(u32_at(vgm.header, 0x18), 4294966876u);
    // 65,536 * 65,535 = 4,294,901,760 samples leave 65,116 for the last wait; the + 1 is the end
    // command.
    EXPECT_EQ(vgm.commands.size(), 65537u * 3 + 1);  // 65,536 full chunks and a last one
    // One tick more does not.
    result = run_in_process({"in.gal", "out2.vgm", "--loop", "--endticks", "1773160"});
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(std::filesystem::exists("out2.vgm"));
}

// The length is found to be too great before the output is touched, so even with --overwrite the
// old file survives a refused sound.
TEST(TooLong, ExistingOutputIsNotTouched) {
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    write_file("out.vgm", {9});
    const auto result =
        run_in_process({"in.gal", "out.vgm", "--overwrite", "--endticks", "0x7FFFFFFF"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read_file("out.vgm"), (Bytes{9}));
}

// --- The header ----------------------------------------------------------------------------

TEST(VgmHeader, FieldsForATaggedLoopedFile) {
    const auto header = converter::build_vgm_header(100, 40, true, 12345, true, 0x22);
    const Bytes bytes(header.begin(), header.end());
    // The tag begins behind header and commands, at 164, and its offset counts from 0x14 (20),
    // which gives 144. 100 bytes of commands and 40 of tag bring the file to 204.
    EXPECT_EQ(bytes, expected_header(64 + 100 + 40, 12345, true, 64 + 100 - 0x14, 0x22));
}

// The 40 must not enter the file length: 64 + 12 = 76, and the tag offset stays 0.
TEST(VgmHeader, TagLengthIgnoredWithoutTag) {
    const auto header = converter::build_vgm_header(12, 40, false, 2422, false, 6);
    const Bytes bytes(header.begin(), header.end());
    EXPECT_EQ(bytes, expected_header(76, 2422, false));
}

// --- End to end: the built program -------------------------------------------------------

TEST(EndToEnd, ConvertsAGalFile) {
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    std::string errors;
    // Runs the built program through a shell, so that argument passing and the exit status are
    // covered too, which run_in_process does not reach.
    const int status =
        testsupport::run_command(std::string(TOLLISEND_PATH) + " in.gal out.vgm --loop", &errors);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(read_file("out.vgm"),
              concat(expected_header(68, 2422, true), {0x61, 0x76, 0x09, 0x66}));
}

// The shell sends the two streams to separate files, which shows that the usage goes to standard
// output and nothing to standard error.
TEST(EndToEnd, UsageGoesToStandardOutput) {
    WorkDir dir;
    const int status =
        testsupport::run_command(std::string(TOLLISEND_PATH) + " > usage.txt 2> errors.txt");
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(read_file("errors.txt").empty());
    const Bytes usage = read_file("usage.txt");
    EXPECT_EQ(std::string(usage.begin(), usage.end()), kExpectedUsage);
}

TEST(EndToEnd, ExistingOutputAndExitStatus) {
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    write_file("out.vgm", {1});
    std::string errors;
    int status = testsupport::run_command(std::string(TOLLISEND_PATH) + " in.gal out.vgm", &errors);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors, "out.vgm: File already exists, and --overwrite was not specified.\n");
    // --overwrite is accepted in front of the names. With no GD3.INF in the folder the title is
    // dropped with a message, yet the run succeeds, and the 76 bytes have no room for a tag.
    status = testsupport::run_command(
        std::string(TOLLISEND_PATH) + " --overwrite in.gal out.vgm --title 'Été' ", &errors);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors, "GD3.INF not found => Ignoring titles given on the command line.\n");
    EXPECT_EQ(read_file("out.vgm").size(), 76u);
}

// The run hands AGI v1 sounds to their decoder: the two-delay example through the program.
TEST(EndToEnd, ConvertsTheAgiV1Example) {
    WorkDir dir;
    // The first word is 0x8102, which is not the size less 2, and the file does not start with 08
    // 00, so the run takes it for AGI v1. 81 10 occurs twice, and the repeat gives no commands.
    write_file("SND.1", {0x02, 0x81, 0x10, 0x92, 0x00, 0x81, 0x10, 0x00});
    std::string errors;
    ASSERT_EQ(testsupport::run_command(std::string(TOLLISEND_PATH) + " SND.1 plain.vgm", &errors),
              0);
    ASSERT_EQ(testsupport::run_command(std::string(TOLLISEND_PATH) + " --fixstuck SND.1 fixed.vgm",
                                       &errors),
              0);
    const auto plain = split_vgm(read_file("plain.vgm"));
    EXPECT_EQ(plain.commands, (Bytes{0x50, 0x81, 0x50, 0x10, 0x50, 0x92, 0x61, 0xD8, 0x25, 0x50,
                                     0x9F, 0x50, 0xBF, 0x50, 0xDF, 0x50, 0xFF, 0x66}));
    EXPECT_EQ(plain.header, expected_header(64 + 18, 9688, false));
    const auto fixed = split_vgm(read_file("fixed.vgm"));
    // --fixstuck splits the plain wait of 4 ticks into 1, 1 and 2, with 0x9F and then 0x92 again
    // between them: 2,422 + 2,422 + 4,844 = 9,688 samples, so the total length does not change.
    EXPECT_EQ(fixed.commands, (Bytes{0x50, 0x81, 0x50, 0x10, 0x50, 0x92, 0x61, 0x76, 0x09, 0x50,
                                     0x9F, 0x61, 0x76, 0x09, 0x50, 0x92, 0x61, 0xEC, 0x12, 0x50,
                                     0x9F, 0x50, 0xBF, 0x50, 0xDF, 0x50, 0xFF, 0x66}));
    EXPECT_EQ(u32_at(fixed.header, 0x18), 9688u);
}

// The run hands AGI v2 sounds to their decoder: one note of 2 ticks on voice 0.
TEST(EndToEnd, ConvertsAnAgiV2Sound) {
    WorkDir dir;
    // The file opens with four little-endian offsets, 8, 15, 17 and 19, one per voice. Voice 0
    // holds one note, 02 00 for 2 ticks and then 0F 8E 90, and FF FF ends each voice.
    write_file("SND.2", {0x08, 0x00, 0x0F, 0x00, 0x11, 0x00, 0x13, 0x00, 0x02, 0x00, 0x0F,
                         0x8E, 0x90, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    std::string errors;
    ASSERT_EQ(
        testsupport::run_command(std::string(TOLLISEND_PATH) + " SND.2 out.vgm --loop", &errors),
        0);
    EXPECT_EQ(errors, "");
    const auto vgm = split_vgm(read_file("out.vgm"));
    EXPECT_EQ(u32_at(vgm.header, 0x1C), 0x24u);
    // Pass 1 writes the note and the silence of voices 1 to 3; its end is read in pass 3, after
    // 2 ticks (the 1,470-sample shortcut); the tick of pass 3 is flushed at the end.
    EXPECT_EQ(vgm.commands, (Bytes{0x50, 0x8E, 0x50, 0x0F, 0x50, 0x90, 0x50, 0xBF, 0x50, 0xDF, 0x50,
                                   0xFF, 0x62, 0x62, 0x50, 0x9F, 0x62, 0x66}));
    // 3 ticks of 735 samples, and the loop covers them all.
    EXPECT_EQ(u32_at(vgm.header, 0x18), 2205u);
    EXPECT_EQ(u32_at(vgm.header, 0x20), 2205u);
}

// A write that fails on a regular file removes the partial file. The file
// size limit of 0 makes every write fail with EFBIG (the signal it would raise is ignored).
TEST(EndToEnd, FailedWriteRemovesThePartialFile) {
    WorkDir dir;
    write_file("in.gal", {0x00, 0x00});
    std::string errors;
    // The shell ignores the signal and the program inherits that, so the write returns an error
    // instead of killing the program. The limit is set in that same shell and does not reach the
    // test itself.
    const int status = testsupport::run_command(
        "trap '' XFSZ; ulimit -f 0 && " + std::string(TOLLISEND_PATH) + " in.gal out.vgm", &errors);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors, "out.vgm: File too large\n");
    EXPECT_FALSE(std::filesystem::exists("out.vgm"));
}

}  // namespace
