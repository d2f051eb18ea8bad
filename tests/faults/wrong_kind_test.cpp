// The three programs where a folder stands for a file, a file for a folder, or a FIFO (that no
// program writes to) for an input: each is reported with the system's text, never waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "tests/faults/tool_run.h"
#include "tests/support/skip.h"
#include "tests/support/work_dir.h"

namespace faulttest {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kDirectoryFiles = {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"};

fs::path game_folder(const testsupport::WorkDir& work, const std::string& name) {
    fs::path dir = work.path / name;
    fs::create_directory(dir);
    copy_sample_game("v2", dir);
    return dir;
}

// The messages for every resource that the sample game's directories place in volume 1, when
// that volume's records cannot be read.
std::string not_found_in_volume_one(const fs::path& dir) {
    static const char* const kNames[] = {"lgc/RM.", "pic/PIC.", "view/VIEW.", "snd/SND."};
    std::string messages;
    for (std::size_t k = 0; k < kDirectoryFiles.size(); ++k) {
        Bytes entries = testsupport::read_file(dir / kDirectoryFiles[k]);
        for (std::size_t n = 0; n + 3 <= entries.size(); n += 3) {
            if ((entries[n] >> 4) != 1 || entries[n] == 0xFF) continue;
            unsigned offset = (entries[n] & 0x0Fu) << 16 | entries[n + 1] << 8 | entries[n + 2];
            char position[16];
            std::snprintf(position, sizeof position, "%x", offset);
            std::string name = kNames[k] + std::to_string(n / 3);
            messages += name + " not found in volume 1 at position " + position + ".\n";
            messages += name + " not found.\n";
        }
    }
    return messages;
}

void make_fifo(const fs::path& path) {
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
}

// PICDIR, made unreadable as a file, given to the extractor with the other directories, to the
// lister, and to the converter as its input: all three stop with `message` (the lister with its
// own) and write nothing.
void expect_directory_input_refused(const fs::path& dir, const std::string& message) {
    ToolRun run = run_tool(GRAVICK_PATH, kDirectoryFiles, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, message);
    EXPECT_FALSE(fs::exists(dir / "lgc"));
    run = run_tool(VOLLAYOUT_PATH, {}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Cannot load directories.\n");
    run = run_tool(TOLLISEND_PATH, {"PICDIR", "out.vgm"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, message);
    EXPECT_FALSE(fs::exists(dir / "out.vgm"));
}

// VOL.1, made unreadable as a file: the extractor reports every record it holds as not found,
// the lister passes over it as over any volume it cannot load; both end with status 0.
void expect_volume_one_passed_over(const fs::path& dir) {
    ToolRun run = run_tool(GRAVICK_PATH, kDirectoryFiles, dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, not_found_in_volume_one(dir));
    run = run_tool(VOLLAYOUT_PATH, {}, dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(fs::exists(dir / "VOL1.DRV"));
}

TEST(WrongKind, FolderWhereAFileIsExpected) {
    testsupport::WorkDir work;

    // An input named on the command line.
    fs::path dir = game_folder(work, "input");
    fs::remove(dir / "PICDIR");
    fs::create_directory(dir / "PICDIR");
    expect_directory_input_refused(dir, "PICDIR: Is a directory\n");

    // A volume file.
    dir = game_folder(work, "volume");
    fs::remove(dir / "VOL.1");
    fs::create_directory(dir / "VOL.1");
    expect_volume_one_passed_over(dir);

    // An output: that output fails, the others are written.
    dir = game_folder(work, "output");
    fs::create_directories(dir / "lgc/RM.1");
    fs::create_directory(dir / "VOL0.DRV");
    fs::create_directory(dir / "out.vgm");
    ToolRun run = run_tool(GRAVICK_PATH, kDirectoryFiles, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "lgc/RM.1: Is a directory\n");
    EXPECT_EQ(testsupport::read_file(dir / "lgc/RM.0"), expected_tree("v2").at("lgc/RM.0"));
    run = run_tool(VOLLAYOUT_PATH, {}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "VOL0.DRV: Is a directory\n");
    EXPECT_TRUE(fs::exists(dir / "VOL1.DRV"));
    run = run_tool(TOLLISEND_PATH, {"lgc/RM.0", "out.vgm", "--overwrite"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "out.vgm: Is a directory\n");
    EXPECT_TRUE(fs::is_empty(dir / "out.vgm"));
}

// The same folders on a tmpfs, where seeking to the end of a folder fails (EINVAL) before a
// read would say what it is: still reported as a folder.
TEST(WrongKind, FolderWhereAFileIsExpectedOnATmpfs) {
    testsupport::WorkDir work;
    TmpfsMount disk(work.path / "disk", "4m");
    if (!disk.mounted) AGITOOLS_SKIP_TEST(disk.skip_reason);

    fs::path dir = disk.path / "input";
    fs::create_directory(dir);
    copy_sample_game("v2", dir);
    fs::remove(dir / "PICDIR");
    fs::create_directory(dir / "PICDIR");
    expect_directory_input_refused(dir, "PICDIR: Is a directory\n");

    dir = disk.path / "volume";
    fs::create_directory(dir);
    copy_sample_game("v2", dir);
    fs::remove(dir / "VOL.1");
    fs::create_directory(dir / "VOL.1");
    expect_volume_one_passed_over(dir);
}

TEST(WrongKind, FileWhereAFolderIsExpected) {
    testsupport::WorkDir work;
    fs::path dir = game_folder(work, "game");
    testsupport::write_file(dir / "pic", {1, 2, 3});
    ToolRun run = run_tool(GRAVICK_PATH, kDirectoryFiles, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "pic/PIC.0: Not a directory\npic/PIC.1: Not a directory\n");
    EXPECT_EQ(testsupport::read_file(dir / "pic"), (Bytes{1, 2, 3}));
    EXPECT_TRUE(fs::exists(dir / "view/VIEW.1"));

    run = run_tool(TOLLISEND_PATH, {"LOGDIR", "pic/out.vgm"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "pic/out.vgm: Not a directory\n");
    run = run_tool(GRAVICK_PATH, {"pic/LOGDIR"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "pic/LOGDIR: Not a directory\n");
}

TEST(WrongKind, FifoAsInputIsNotWaitedOn) {
    testsupport::WorkDir work;
    fs::path dir = game_folder(work, "directory");
    make_fifo(dir / "PICDIR");
    expect_directory_input_refused(dir, "PICDIR: Illegal seek\n");

    // A FIFO as a volume file.
    dir = game_folder(work, "volume");
    make_fifo(dir / "VOL.1");
    expect_volume_one_passed_over(dir);

    // A FIFO as GD3.inf reads as an empty file.
    make_fifo(dir / "GD3.inf");
    ToolRun run = run_tool(TOLLISEND_PATH, {"LOGDIR", "out.vgm", "--title", "T"}, dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(fs::exists(dir / "out.vgm"));
}

}  // namespace
}  // namespace faulttest
