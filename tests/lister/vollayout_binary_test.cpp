// The built vollayout run as a program in a folder holding a small AGI v2 game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lister/messages.h"
#include "platform/documentation.h"
#include "tests/lister/game_files.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace listertest {
namespace {

std::string text_of(const char* path) {
    Bytes bytes = testsupport::read_file(path);
    return std::string(bytes.begin(), bytes.end());
}

TEST(VollayoutBinary, ListsEveryVolumeOfSmallGame) {
    testsupport::WorkDir work;
    // VOL.0: logic 0 at 0; picture 0 behind a doubled 0x12 (header at 10); an unreferenced
    // record at 0x10 whose data hides a record of sound 1 at 0x17; view 0 at 0x1D.
    testsupport::write_file("VOL.0", join({record({1, 2, 3, 4}),
                                           {0x12},
                                           record({5}),
                                           {0x12, 0x34, 0x00, 0x00, 0x00, 0x00, 0x00},
                                           record({9}),
                                           record({})}));
    // VOL.1: logic 1 at 0, located by two view entries as well.
    testsupport::write_file("VOL.1", record({6, 6}));
    testsupport::write_file("VOL3.DRV", {'k', 'e', 'e', 'p', '\n'});
    write_directories(directory({{0, 0}, {1, 0}}), directory({{0, 10}}),
                      directory({{0, 0x1D}, {0, -1}, {1, 0}, {1, 0}}),
                      directory({{0, -1}, {0, 0x17}}));

    testsupport::ProgramRun run = testsupport::run_program(VOLLAYOUT_PATH, {"ignored"});

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(text_of("VOL0.DRV"),
              testsupport::with_system_line_ends(
                  "r0\np0\n; Unreferenced resource in VOL.0 at position $10\ns1\nv0\n"));
    EXPECT_EQ(text_of("VOL1.DRV"), testsupport::with_system_line_ends("r1\nv2\n"));
    EXPECT_EQ(text_of("VOL3.DRV"), "keep\n");
    EXPECT_EQ(testsupport::read_tree(work.path).size(),
              9u);  // 4 directories, 2 volumes, 3 listings
}

TEST(VollayoutBinary, HelpIsTheUsageTextAndWhereTheDocumentationIsOnStandardOutput) {
    testsupport::WorkDir work;
    testsupport::ProgramRun run = testsupport::run_program(VOLLAYOUT_PATH, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              testsupport::with_system_line_ends(std::string(lister::text::kUsage) +
                                                 platform::documentation_line("vollayout")));
    EXPECT_EQ(run.errors, "");
}

// Beside other arguments, or spelled otherwise, --help and --version are ignored as every
// argument was: the game in the folder is listed.
TEST(VollayoutBinary, HelpAndVersionBesideOtherArgumentsAreIgnored) {
    const std::vector<std::vector<std::string>> argument_lists = {
        {"--help", "x"}, {"x", "--version"}, {"-h"}, {"--HELP"}, {"--version", "--help"}};
    for (const std::vector<std::string>& arguments : argument_lists) {
        SCOPED_TRACE(arguments.front());
        testsupport::WorkDir work;
        testsupport::write_file("VOL.0", record({1}));
        write_directories(directory({{0, 0}}), {}, {}, {});
        testsupport::ProgramRun run = testsupport::run_program(VOLLAYOUT_PATH, arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(text_of("VOL0.DRV"), testsupport::with_system_line_ends("r0\n"));
    }
}

TEST(VollayoutBinary, InvalidDataEndsWithStatusOne) {
    testsupport::WorkDir work;
    testsupport::write_file("VOL.0", join({record({}), {0x12, 0x35}}));
    testsupport::write_file("VOL.1", record({}));
    write_directories(directory({{0, 0}, {1, 0}}), {}, {}, {});

    testsupport::ProgramRun run = testsupport::run_program(VOLLAYOUT_PATH, {});

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              testsupport::with_system_line_ends("Invalid data in VOL.0 at position $5\n"));
    EXPECT_EQ(text_of("VOL0.DRV"), testsupport::with_system_line_ends("r0\n"));
    EXPECT_FALSE(std::filesystem::exists("VOL1.DRV"));
}

TEST(VollayoutBinary, MissingDirectoriesEndWithStatusOne) {
    testsupport::WorkDir work;
    testsupport::write_file("VOL.0", record({}));
    write_directories(directory({{0, 0}}), {}, {}, {});
    std::filesystem::remove("SNDDIR");

    testsupport::ProgramRun run = testsupport::run_program(VOLLAYOUT_PATH, {});

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, testsupport::with_system_line_ends("Cannot load directories.\n"));
    EXPECT_FALSE(std::filesystem::exists("VOL0.DRV"));
}

// A folder named like a listing: that listing is reported, the next volume is still listed.
TEST(VollayoutBinary, ListingThatCannotBeWrittenGivesStatusOne) {
    testsupport::WorkDir work;
    testsupport::write_file("VOL.0", record({}));
    testsupport::write_file("VOL.1", record({}));
    write_directories(directory({{0, 0}, {1, 0}}), {}, {}, {});
    std::filesystem::create_directory("VOL0.DRV");

    testsupport::ProgramRun run = testsupport::run_program(VOLLAYOUT_PATH, {});

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors.rfind("VOL0.DRV: ", 0), 0u) << run.errors;
    EXPECT_EQ(text_of("VOL1.DRV"), testsupport::with_system_line_ends("r1\n"));
}

}  // namespace
}  // namespace listertest
