// Large inputs shaped to make the programs work hard: every run ends (a hang would be stopped
// after 60 seconds and fail, also in the slow sanitizer build), with the outcome the input calls
// for.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "tests/faults/tool_run.h"
#include "tests/support/work_dir.h"

namespace faulttest {
namespace {

namespace fs = std::filesystem;

Bytes random_bytes(std::size_t count, std::uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// A directory of `count` entries locating records of volume 0 at `step`-byte intervals.
Bytes directory(std::size_t count, std::uint32_t step) {
    Bytes entries;
    for (std::size_t n = 0; n < count; ++n) {
        std::uint32_t offset = static_cast<std::uint32_t>(n * step) & 0xFFFFF;
        entries.push_back(static_cast<std::uint8_t>(offset >> 16));
        entries.push_back(static_cast<std::uint8_t>(offset >> 8));
        entries.push_back(static_cast<std::uint8_t>(offset));
    }
    return entries;
}

TEST(LargeInputs, OneMegabyteVolumesOfRecordHeaders) {
    testsupport::WorkDir work;
    // Headers claiming 65,535 bytes every 4,096 bytes, with runs of 0x12 between them that the
    // lister's search for the next signature must cross.
    Bytes volume(1 << 20, 0x12);
    for (std::size_t at = 0; at + 5 <= volume.size(); at += 4096) {
        volume[at] = 0x12;
        volume[at + 1] = 0x34;
        volume[at + 2] = 0x00;
        volume[at + 3] = 0xFF;
        volume[at + 4] = 0xFF;
    }
    testsupport::write_file("VOL.0", volume);
    testsupport::write_file("LOGDIR", directory(256, 4096 * 3));
    testsupport::write_file("PICDIR", directory(256, 4096 * 5));
    testsupport::write_file("VIEWDIR", directory(1, 0));
    testsupport::write_file("SNDDIR", random_bytes(768, 1));
    ToolRun lister = run_tool(VOLLAYOUT_PATH, {}, work.path);
    EXPECT_NE(lister.status, 124) << "timed out";
    EXPECT_TRUE(fs::exists("VOL0.DRV"));
    ToolRun extractor = run_tool(GRAVICK_PATH, {"LOGDIR", "PICDIR", "VIEWDIR"}, work.path);
    EXPECT_EQ(extractor.status, 0);
    EXPECT_EQ(fs::file_size("lgc/RM.0"), 65535u);
}

TEST(LargeInputs, CombinedDirectoryOverRandomCompressedRecords) {
    testsupport::WorkDir work;
    // 64 records of 65,535 random stored bytes, each claiming to expand to 65,535 bytes.
    Bytes volume;
    for (std::uint32_t n = 0; n < 64; ++n) {
        volume.insert(volume.end(), {0x12, 0x34, 0x00, 0xFF, 0xFF, 0xFE, 0xFF});
        Bytes stored = random_bytes(0xFFFE, n);
        volume.insert(volume.end(), stored.begin(), stored.end());
    }
    testsupport::write_file("GRVOL.0", volume);
    Bytes dir = {8, 0, 8 + 96, 0, 8 + 192, 0, 8 + 192, 0};
    for (int kind = 0; kind < 2; ++kind) {
        Bytes entries = directory(32, 0x10005);
        if (kind == 1) entries = directory(32, 0x10005 * 2);
        dir.insert(dir.end(), entries.begin(), entries.end());
    }
    testsupport::write_file("GRDIR", dir);
    ToolRun extractor = run_tool(GRAVICK_PATH, {"GRDIR"}, work.path);
    EXPECT_NE(extractor.status, 124) << "timed out";
    EXPECT_TRUE(fs::exists("lgc/RM.0"));
}

TEST(LargeInputs, LongSoundsOfEveryFormat) {
    testsupport::WorkDir work;
    // AGI v1: latch and data pairs between delays, which the stuck-note repair looks ahead over.
    Bytes v1 = {0x01};
    std::mt19937 random(7);
    while (v1.size() < (1u << 20)) {
        v1.insert(v1.end(), {static_cast<std::uint8_t>(0x80 | (random() & 0x6F)),
                             static_cast<std::uint8_t>(random() & 0x3F)});
        if (random() % 64 == 0) v1.push_back(0);
    }
    testsupport::write_file("v1.snd", v1);
    // GAL: random records, as long as its 16-bit length word allows.
    Bytes gal = random_bytes(65537, 3);
    gal[0] = static_cast<std::uint8_t>((gal.size() - 2) & 0xFF);
    gal[1] = static_cast<std::uint8_t>((gal.size() - 2) >> 8);
    testsupport::write_file("gal.snd", gal);
    // AGI v2: random notes.
    Bytes v2 = random_bytes(1u << 20, 5);
    v2[0] = 0x08;
    v2[1] = 0x00;
    testsupport::write_file("v2.snd", v2);
    // Options that make each format work hardest: the stuck-note repair for AGI v1, none for
    // AGI v2 (with envelopes, random notes may rewrite a register on every tick until the sound
    // is too long for a VGM file: 5.8 million ticks whatever the input's size, which the slow
    // sanitizer build takes too long over).
    for (const char* input : {"v1.snd", "gal.snd"}) {
        ToolRun run =
            run_tool(TOLLISEND_PATH, {input, "out.vgm", "--overwrite", "--fixstuck"}, work.path);
        EXPECT_EQ(run.status, 0) << input << ": " << run.err;
    }
    ToolRun run = run_tool(TOLLISEND_PATH, {"v2.snd", "out.vgm", "--overwrite"}, work.path);
    EXPECT_NE(run.status, 124) << "v2.snd timed out";
}

}  // namespace
}  // namespace faulttest
