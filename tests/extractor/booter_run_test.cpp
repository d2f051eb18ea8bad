// Whole runs of the extractor on booter disk images, in-process.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/extractor/booter_test_run.h"
#include "tests/support/booter_games.h"
#include "tests/support/work_dir.h"

namespace {

using booter_test::extract_disks;
using booter_test::extract_inputs;
using booter_test::Outcome;
using testsupport::BooterGame;
using testsupport::Bytes;

struct GameCase {
    const char* what;
    BooterGame (*make)();
    std::size_t disks_given;
    std::set<std::string> missing;  // files of the game that the run cannot reach
    std::string errors;
};

const GameCase kGames[] = {
    {"INITDIR game, both disks", testsupport::booter_v2001_game, 2, {}, "lgc/RM.4 not found.\n"},
    {"INITDIR game, first disk only: disk 2 is not there",
     testsupport::booter_v2001_game,
     1,
     {"interp/PCGRAF.OVL", "lgc/RM.2", "pic/PIC.0", "view/VIEW.0", "view/VIEW.1"},
     "Could not find interp/PCGRAF.OVL.\n"
     "lgc/RM.2 not found.\nlgc/RM.4 not found.\npic/PIC.0 not found.\n"},
    {"boot file table game, both disks",
     testsupport::booter_v1_game,
     2,
     {},
     "lgc/RM.4 not found.\nlgc/RM.5 not found.\n"},
    {"boot file table game, first disk only",
     testsupport::booter_v1_game,
     1,
     {"interp/PCGRAF.OVL", "lgc/RM.2", "pic/PIC.0", "view/VIEW.1", "snd/SND.0"},
     "Could not find interp/PCGRAF.OVL.\n"
     "lgc/RM.2 not found.\nlgc/RM.4 not found.\nlgc/RM.5 not found.\npic/PIC.0 not found.\n"
     "snd/SND.0 not found.\n"},
};

TEST(BooterRun, GamesOfBothLayoutsOnOneAndTwoDisks) {
    for (const GameCase& c : kGames) {
        SCOPED_TRACE(c.what);
        testsupport::WorkDir dir;
        BooterGame game = c.make();
        std::map<std::string, Bytes> expected = game.files;
        for (const std::string& path : c.missing) ASSERT_EQ(expected.erase(path), 1u) << path;

        Outcome outcome = extract_disks(game.set, c.disks_given);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.errors, c.errors);
        EXPECT_EQ(outcome.tree, expected);
        for (const char* folder : {"lgc", "interp", "pic", "view", "snd"}) {
            EXPECT_TRUE(booter_test::folder_exists(folder)) << folder;
        }
    }
}

// INITDIR holds ten 8-byte entries: 80 bytes are needed, more are ignored.
TEST(BooterRun, InitDirLength) {
    struct Case {
        std::uint16_t length;
        int status;
    };
    for (Case c : {Case{79, 1}, Case{80, 0}, Case{100, 0}}) {
        SCOPED_TRACE(c.length);
        testsupport::WorkDir dir;
        BooterGame game = testsupport::booter_v2001_game();
        // Twenty more bytes after the table: entries that would locate ANIOBJ again.
        Bytes extra =
            testsupport::join({testsupport::initdir_entry({1, 1, 0, 1, 0}),
                               testsupport::initdir_entry({1, 1, 0, 1, 0}), Bytes(4, 0x01)});
        put_bytes(game.set, {1, 0, 0, 9, 85}, extra);
        put_bytes(game.set, testsupport::kInitDirSpot, testsupport::record_header(c.length));

        Outcome outcome = extract_disks(game.set, 2);
        EXPECT_EQ(outcome.status, c.status);
        if (c.status == 1) {
            EXPECT_EQ(outcome.errors, "INITDIR too small to be valid.\n");
            EXPECT_TRUE(outcome.tree.empty());
            EXPECT_FALSE(booter_test::folder_exists("lgc"));
            EXPECT_FALSE(booter_test::folder_exists("interp"));
        } else {
            EXPECT_EQ(outcome.errors, game.messages);
            EXPECT_EQ(outcome.tree, game.files);
        }
    }
}

// When the first input is not a disk image, the tables are sought in it all the same, and
// whatever does not lie within it locates nothing.
TEST(BooterRun, FirstInputThatIsNotADiskImage) {
    const Bytes load = testsupport::sample_bytes("interp/LOAD", 512);
    const Bytes cpc = testsupport::sample_bytes("interp/CPC.COM", 90);
    // The second input, disk 2, holds what entries 0 and 1 of the table locate.
    testsupport::DiskSet set = testsupport::blank_disks(2);
    put_bytes(set, testsupport::BootSpot{2, 8, 1}, load);
    put_record(set, testsupport::BootSpot{2, 10, 0}, cpc);
    const Bytes image = set.disks[1];

    struct Case {
        const char* what;
        Bytes first;
        std::map<std::string, Bytes> tree;
        std::string errors;
    };
    // 520 bytes: the table's first eight bytes, so only entries 0 and 1 lie within the input.
    Bytes short_table(520, 0);
    Bytes entries = testsupport::join({testsupport::boot_file_entry({2, 8, 1}),
                                       testsupport::boot_file_entry({2, 10, 0}),
                                       {0x10, 0x00}});
    std::copy(entries.begin(), entries.end(), short_table.begin() + 512);
    // 770 bytes: the whole table, with entries reaching the input's last two bytes at 768.
    Bytes whole_table(770, 0);
    whole_table[768] = 0x12;
    whole_table[769] = 0x34;
    Bytes table;
    for (std::size_t i = 0; i < 17; ++i) {
        testsupport::BootSpot spot{1, 3, 0};
        if (i == 0) spot = {1, 3, 1};  // one sector from 768, cut at the input's end
        if (i == 1) spot = {2, 8, 1};
        table = testsupport::join({table, testsupport::boot_file_entry(spot)});
    }
    std::copy(table.begin(), table.end(), whole_table.begin() + 512);

    std::string could_not_find_from_2;
    for (const char* path :
         {"interp/AGI", "interp/PCGRAF.OVL", "interp/JRGRAF.OVL", "interp/XTGRAF.OVL",
          "interp/AGIDATA.OVL", "lgc/ANIOBJ", "lgc/OBJECT", "lgc/WORDS.TOK"}) {
        could_not_find_from_2 += std::string("Could not find ") + path + ".\n";
    }
    const Case cases[] = {
        {"table cut short",
         short_table,
         {{"interp/LOAD", load}, {"interp/CPC.COM", cpc}},
         could_not_find_from_2},
        {"header cut short",
         whole_table,
         {{"interp/LOAD", {0x12, 0x34}}, {"interp/CPC.COM", load}},
         could_not_find_from_2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::WorkDir dir;
        // Named like a logic directory: its own recording as one is replaced by the booter's.
        Outcome outcome = extract_inputs({{"LOGDIR", c.first}, {"DISK2.IMG", image}});
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.errors, c.errors);
        EXPECT_EQ(outcome.tree, c.tree);
    }
}

// A booter file that cannot be written is reported and skipped, and the run then fails.
TEST(BooterRun, UnwritableInterpreterFiles) {
    testsupport::WorkDir dir;
    testsupport::write_file("interp", {});  // a file where the folder should be
    BooterGame game = testsupport::booter_v2001_game();
    std::map<std::string, Bytes> expected = game.files;
    std::erase_if(expected, [](const auto& item) { return item.first.starts_with("interp/"); });
    expected["interp"] = {};

    Outcome outcome = extract_disks(game.set, 2);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors,
              "interp/PCGRAF.OVL: Not a directory\ninterp/JRGRAF.OVL: Not a directory\n"
              "interp/KQDATA.OVL: Not a directory\nlgc/RM.4 not found.\n");
    EXPECT_EQ(outcome.tree, expected);
}

}  // namespace
