// The built volbuild program as a user runs it: nothing on standard output, and a full disk
// leaving the old game whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/files.h"
#include "tests/support/logic_builder.h"
#include "tests/support/sample_data.h"
#include "tests/support/skip.h"
#include "tests/support/work_dir.h"
#include "tests/volbuild/volbuild_run.h"
#include "volbuild/messages.h"

namespace volbuildtest {
namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;

std::string text_of(const fs::path& path) {
    Bytes bytes = testsupport::read_file(path);
    return std::string(bytes.begin(), bytes.end());
}

TEST(Program, WritesNothingOnStandardOutput) {
    struct ProgramCase {
        std::string args;
        int status;
        std::string errors;
    };
    const ProgramCase cases[] = {
        {"", 0, ""},
        {" --v3 GR --nocompress --volume-size 100", 0, ""},
        {" --overwrite", 0, ""},
        {" -v3 GR", 1, std::string("-v3: unknown option.\n") + volbuild::text::kUsage},
        // --help and --version are answered only alone.
        {" --help --overwrite", 1,
         std::string("--help: unknown option.\n") + volbuild::text::kUsage},
        {" --overwrite --version", 1,
         std::string("--version: unknown option.\n") + volbuild::text::kUsage},
        {" -h", 1, std::string("-h: unknown option.\n") + volbuild::text::kUsage},
        {" --volume-size --help", 1,
         "--help: not a volume size (a number of bytes from 1 to 4294967295).\n"},
    };
    testsupport::WorkDir dir;
    testsupport::write_game_files(
        dir.path,
        {{"lgc/RM.0", testsupport::logic_bytes({{0x00}, {std::string(80, 'x')}, true, {}})},
         {"snd/SND.2", {2}}});
    for (const ProgramCase& c : cases) {
        int status = testsupport::run_command(std::string(VOLBUILD_PATH) + c.args +
                                              " >stdout.txt 2>stderr.txt");
        EXPECT_EQ(status, c.status) << c.args;
        EXPECT_EQ(text_of("stdout.txt"), "") << c.args;
        EXPECT_EQ(text_of("stderr.txt"), testsupport::with_system_line_ends(c.errors)) << c.args;
    }
    EXPECT_TRUE(fs::exists("GRVOL.1"));
    EXPECT_TRUE(fs::exists("VOL.0"));
}

TEST(Program, HelpIsTheUsageTextAndTheManualPageOnStandardOutput) {
    testsupport::WorkDir dir;
    const testsupport::ProgramRun run = testsupport::run_program(VOLBUILD_PATH, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, testsupport::with_system_line_ends(std::string(volbuild::text::kUsage) +
                                                             "Manual page: man volbuild\n"));
    EXPECT_EQ(run.errors, "");
}

// The game is rebuilt with --overwrite on a small tmpfs that cannot hold the new volume: the
// old files stay as they were and no temporary file is left. Root mounts the tmpfs itself and
// unmounts it after (a mount namespace of its own may not be had: in a chroot, unshare cannot
// make the mounts private); any other user mounts it in a user and mount namespace of its own
// (unshare -rm), where the system permits that.
TEST(Program, FullDiskLeavesTheOldGameWhole) {
    testsupport::WorkDir dir;
    fs::create_directories("game");
    fs::create_directories("disk");
    fs::create_directories("after");
    {
        fs::current_path("game");
        testsupport::write_game_files(".", {{"lgc/RM.0", {1, 2, 3}}, {"view/VIEW.1", {4}}});
        ASSERT_EQ(run_volbuild({}).status, 0);
        fs::remove_all("lgc");
        fs::remove_all("view");
        for (unsigned n = 0; n < 3; ++n) {
            testsupport::write_file("lgc/RM." + std::to_string(n),
                                    testsupport::random_bytes(60000, n));
        }
        fs::current_path(dir.path);
    }
    const std::string script =
        "mount -t tmpfs -o size=256k tmpfs disk || exit 77; cp -R game/. disk/ && "
        "(cd disk && \"" VOLBUILD_PATH
        "\" --overwrite >../after/stdout 2>../after/stderr; "
        "echo $? >../after/status) && cp -R disk after/tree; copied=$?; umount disk; exit $copied";
    std::string errors;
    int status = testsupport::run_command("if [ \"$(id -u)\" = 0 ]; then sh -c '" + script +
                                              "'; else unshare -rm sh -c '" + script + "'; fi",
                                          &errors);
    if (status != 0 && !fs::exists("after/status")) {
        AGITOOLS_SKIP_TEST(
            "mounting a small tmpfs is not permitted here (mount -t tmpfs as root, "
            "else in unshare -rm): " +
            errors);
    }
    ASSERT_EQ(status, 0) << errors;
    EXPECT_EQ(text_of("after/status"), "1\n");
    EXPECT_EQ(text_of("after/stdout"), "");
    std::string messages = text_of("after/stderr");
    EXPECT_NE(messages.find("No space left on device"), std::string::npos) << messages;
    EXPECT_NE(messages.find(volbuild::text::kNothingReplaced), std::string::npos) << messages;
    EXPECT_EQ(testsupport::read_tree("after/tree"), testsupport::read_tree("game"));
}

}  // namespace
}  // namespace volbuildtest
