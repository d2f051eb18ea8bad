// Malformed disk images: the run reads nothing outside the images and ends cleanly.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/extractor/booter_test_run.h"
#include "tests/support/booter_games.h"
#include "tests/support/work_dir.h"

namespace {

using booter_test::extract_disks;
using booter_test::Outcome;
using testsupport::BootSpot;
using testsupport::Bytes;
using testsupport::DiskSet;
using testsupport::DiskSpot;
using testsupport::kDiskImageBytes;

// Needs count to be at most the image's size, or the range would start before its first byte.
Bytes last_bytes(const Bytes& image, std::size_t count) {
    return Bytes(image.end() - static_cast<std::ptrdiff_t>(count), image.end());
}

// An image of zeros has no INITDIR, and its boot file table of zeros locates a header of
// length 0 at byte 0 for every file.
TEST(BooterMalformed, ZeroedImages) {
    for (std::size_t disks : {1u, 2u}) {
        SCOPED_TRACE(disks);
        // Declared before the run because inputs and output alike go below the current folder.
        testsupport::WorkDir dir;
        Outcome outcome = extract_disks(testsupport::blank_disks(disks), disks);
        // A record of length 0 counts as found, so these ten files are written empty and no
        // message is expected.
        std::map<std::string, Bytes> expected;
        for (const char* path : {"interp/LOAD", "interp/CPC.COM", "interp/AGI", "interp/PCGRAF.OVL",
                                 "interp/JRGRAF.OVL", "interp/XTGRAF.OVL", "interp/AGIDATA.OVL",
                                 "lgc/ANIOBJ", "lgc/OBJECT", "lgc/WORDS.TOK"}) {
            expected[path] = {};
        }
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.errors, "");
        EXPECT_EQ(outcome.tree, expected);
    }
}

// Records at the very end of the disks: data that runs off the disk is cut at its end, and a
// header that does not fit locates nothing.
TEST(BooterMalformed, InitDirGameAtTheDisksEnd) {
    testsupport::WorkDir dir;
    testsupport::BooterGame game = testsupport::booter_v2001_game();
    // Overwrites one table entry in place: the table follows a 5-byte header and each entry takes
    // 8 bytes, so entry 9 starts at 5 + 72 = 77 in the sector.
    auto set_initdir_entry = [&](unsigned index, const DiskSpot& spot) {
        put_bytes(game.set, {1, 0, 0, 9, 5 + 8 * index}, testsupport::initdir_entry(spot));
    };
    // Both spots lie in a disk's last sector. From byte 400 there are 112 bytes left; less the
    // 5-byte header, 107 of the 1000 declared below remain.
    const DiskSpot kqdata{1, 39, 1, 9, 400}, logic_dir{2, 39, 1, 9, 0};
    set_initdir_entry(9, kqdata);
    put_bytes(game.set, kqdata, testsupport::record_header(1000));
    // Plants the two bytes that open a header at 508, so the entry pointing there fails for lack
    // of room (four bytes for a five-byte header), not for a missing mark.
    put_bytes(game.set, {1, 39, 1, 9, 508}, {0x12, 0x34});
    set_initdir_entry(3, logic_dir);
    Bytes entries = testsupport::join({testsupport::disk_entry({1, 10, 0, 1, 0}),
                                       testsupport::disk_entry({1, 39, 1, 9, 508}),
                                       testsupport::disk_entry({1, 39, 1, 9, 509})});
    // The 0xFF filler stands for unused entries, which give neither a file nor a message.
    entries.resize(512, 0xFF);
    put_bytes(game.set, logic_dir, testsupport::join({testsupport::record_header(3000), entries}));

    std::map<std::string, Bytes> expected = game.files;
    // The new directory replaces the game's own and locates only RM.0, so its other logics are no
    // longer reached.
    expected.erase("lgc/RM.2");
    expected.erase("lgc/RM.3");
    // Taken after all the writes above, since the 107 bytes include the mark planted at 508.
    expected["interp/KQDATA.OVL"] = last_bytes(game.set.disks[0], 107);

    Outcome outcome = extract_disks(game.set, 2);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.errors, "lgc/RM.1 not found.\nlgc/RM.2 not found.\n");
    EXPECT_EQ(outcome.tree, expected);
}

TEST(BooterMalformed, BootFileTableGameAtTheDisksEnd) {
    testsupport::WorkDir dir;
    DiskSet set = testsupport::blank_disks(1);
    // Units are 256 bytes: 40 tracks of 2 sides of 9 sectors of 512 bytes make 0x5A0 units, so
    // 0x59F is the last and 0x5A0 starts just past the image.
    const BootSpot last_unit{1, 0x59F, 0}, past_the_end{1, 0x5A0, 0}, logic_dir{1, 20, 0};
    std::array<BootSpot, 17> table;
    table.fill(last_unit);
    table[0] = {1, 0x59F, 4};  // four sectors asked for, 256 bytes there
    table[10] = logic_dir;
    table[11] = table[12] = table[13] = past_the_end;
    table[15] = table[16] = past_the_end;
    put_boot_file_table(set, table);
    // With the 5-byte header, 251 bytes fill the last unit exactly, and the declared length of
    // 0xFFFF has to be cut to them.
    Bytes data = testsupport::sample_bytes("last unit", 251);
    put_bytes(set, last_unit, testsupport::join({testsupport::record_header(0xFFFF), data}));
    // Volume 0 starts in the last 256 bytes: offset 252 leaves four bytes for a header.
    put_record(
        set, logic_dir,
        testsupport::join({testsupport::volume_entry(0, 0), testsupport::volume_entry(0, 252),
                           testsupport::volume_entry(0, 256), testsupport::volume_entry(0, 0xFFFFF),
                           testsupport::volume_entry(1, 0)}));

    std::map<std::string, Bytes> expected;
    for (const char* path : {"interp/CPC.COM", "interp/AGI", "interp/PCGRAF.OVL",
                             "interp/JRGRAF.OVL", "interp/XTGRAF.OVL", "interp/AGIDATA.OVL",
                             "lgc/ANIOBJ", "lgc/OBJECT", "lgc/WORDS.TOK", "lgc/RM.0"}) {
        expected[path] = data;
    }
    // An entry with a sector count is copied raw, so LOAD keeps the header bytes that the other
    // files lose.
    expected["interp/LOAD"] = last_bytes(set.disks[0], 256);

    Outcome outcome = extract_disks(set, 1);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.errors,
              "lgc/RM.1 not found.\nlgc/RM.2 not found.\nlgc/RM.3 not found.\nlgc/RM.4 not "
              "found.\n");
    EXPECT_EQ(outcome.tree, expected);
}

// Random bytes, some with an INITDIR and headers planted where its entries point. Whatever
// they hold, the run ends with status 0, or with status 1 for a short INITDIR alone.
TEST(BooterMalformed, RandomImages) {
    enum class Flavour { Plain, WithInitDir, WithBootTable };
    for (Flavour flavour : {Flavour::Plain, Flavour::WithInitDir, Flavour::WithBootTable}) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(flavour) << " seed " << seed);
            // A fixed seed for each flavour and round makes a failure repeatable from the trace
            // above.
            std::mt19937 random(seed * 7919 + static_cast<unsigned>(flavour));
            // Odd seeds give two disks, even seeds one.
            std::size_t disks = 1 + seed % 2;
            DiskSet set = testsupport::blank_disks(disks);
            for (Bytes& image : set.disks) {
                for (std::uint8_t& byte : image) byte = static_cast<std::uint8_t>(random());
            }
            auto header = [&] { return testsupport::record_header(random() & 0xFFFF); };
            if (flavour == Flavour::WithInitDir) {
                std::array<DiskSpot, 10> entries;
                for (DiskSpot& spot : entries) {
                    // Disk numbers run from 0 to 3, so some entries name no ordinary disk. Braces
                    // evaluate the draws left to right, which keeps the images the same with every
                    // compiler.
                    spot = {static_cast<unsigned>(random() % 4),
                            static_cast<unsigned>(random() % 40),
                            static_cast<unsigned>(random() % 2),
                            static_cast<unsigned>(1 + random() % 9),
                            static_cast<unsigned>(random() % 512)};
                    // With one image there is no disk 2 to plant a header on, but the entry still
                    // goes into the table and must be coped with.
                    if (spot.disk != 2 || disks == 2) put_bytes(set, spot, header());
                }
                // The table and then its header are written last, so that no header planted at
                // random can overwrite them. The header's length is random too, and below 80 it
                // ends the run with status 1.
                put_initdir(set, entries);
                put_bytes(set, testsupport::kInitDirSpot, header());
            } else {
                // Sector 9 of the first track starts at 8 * 512 = 4096, where INITDIR's header
                // would begin.
                set.disks[0][4096] = 0;  // no INITDIR
            }
            if (flavour == Flavour::WithBootTable) {
                std::array<BootSpot, 17> entries;
                for (BootSpot& spot : entries) {
                    // The last value is the sector count: 0 takes the length from the planted
                    // header, 1 or 2 copies whole sectors.
                    spot = {static_cast<unsigned>(random() % 4),
                            static_cast<unsigned>(random() % 0x5A0),
                            static_cast<unsigned>(random() % 3)};
                    if (spot.disk != 2 || disks == 2) put_bytes(set, spot, header());
                }
                put_boot_file_table(set, entries);
            }

            testsupport::WorkDir dir;
            Outcome outcome = extract_disks(set, disks);
            // The length check comes before any output, so a failed run must leave no files.
            if (outcome.status == 1) {
                EXPECT_EQ(outcome.errors, "INITDIR too small to be valid.\n");
                EXPECT_TRUE(outcome.tree.empty());
            } else {
                // Messages and files are left unchecked here, as they depend on the random bytes.
                EXPECT_EQ(outcome.status, 0);
            }
        }
    }
}

}  // namespace
