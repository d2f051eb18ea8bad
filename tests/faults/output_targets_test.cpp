// Where an output's name is a symbolic link, every program replaces the file the link leads to
// and keeps the link; where it is a FIFO or a device, the program writes into it and leaves it
// in place. Each program writes through the shared writer (platform::write_replacing or
// platform::replace_files; Gravick, which writes a fresh tree, through overwrite_file); this
// holds the promise for each of them, run as built.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/faults/tool_run.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using faulttest::Bytes;
using faulttest::run_tool;

// A program and the arguments that make it write one output, named by `{}`, in the sample
// game's folder (its game files and their extracted tree).
struct OneOutput {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    std::string output;  // the output's name in the folder
};

std::vector<OneOutput> programs() {
    return {
        {"agilogic", AGILOGIC_PATH, {"compile", "-o", "out.bin", "src.txt"}, "out.bin"},
        {"agitext", AGITEXT_PATH, {"export", "-o", "out.pot"}, "out.pot"},
        {"agipng", AGIPNG_PATH, {"-o", "png", "pic/PIC.1"}, "png/PIC.1.png"},
        {"Tollisend", TOLLISEND_PATH, {"snd/SND.1", "out.vgm", "--overwrite"}, "out.vgm"},
        {"volbuild", VOLBUILD_PATH, {"--overwrite"}, "LOGDIR"},
        // Gravick writes each extracted file in place (overwrite_file): through a link into
        // the file it leads to, into a FIFO or a device as they stand.
        {"Gravick", GRAVICK_PATH, {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"}, "lgc/RM.1"},
    };
}

void make_game(const fs::path& dir) {
    fs::create_directories(dir);
    faulttest::copy_sample_game("v2", dir);
    for (const auto& [name, bytes] : faulttest::expected_tree("v2")) {
        testsupport::write_file(dir / name, bytes);
    }
    testsupport::write_file(dir / "src.txt",
                            Bytes{'p', 'r', 'i', 'n', 't', '(', '"', 'a', '"', ')', ';', '\n'});
    fs::create_directories(dir / "png");
}

// What the program writes to a plain file of that name.
Bytes plain_output(const OneOutput& one, const fs::path& dir) {
    fs::remove(dir / one.output);
    const faulttest::ToolRun run = run_tool(one.program, one.args, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    return testsupport::read_file(dir / one.output);
}

Bytes read_all(int fd) {
    Bytes bytes;
    std::uint8_t buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

TEST(OutputTargets, ALinkIsFollowedAFifoAndADeviceAreWrittenInto) {
    for (const OneOutput& one : programs()) {
        SCOPED_TRACE(one.name);
        testsupport::WorkDir work;
        const fs::path dir = fs::current_path() / "game";
        make_game(dir);
        const Bytes expected = plain_output(one, dir);
        ASSERT_FALSE(expected.empty());

        // A link (to a link) to a file elsewhere: that file gets the bytes, the links stay.
        fs::create_directories("elsewhere");
        testsupport::write_file("elsewhere/target", Bytes{1, 2, 3});
        fs::permissions("elsewhere/target", fs::perms(0640));
        fs::create_symlink(fs::absolute("elsewhere/target"), "second");
        fs::remove(dir / one.output);
        fs::create_symlink(fs::absolute("second"), dir / one.output);
        faulttest::ToolRun run = run_tool(one.program, one.args, dir);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(fs::is_symlink(dir / one.output));
        EXPECT_TRUE(fs::is_symlink("second"));
        EXPECT_EQ(testsupport::read_file("elsewhere/target"), expected);
        EXPECT_EQ(fs::status("elsewhere/target").permissions() & fs::perms::all, fs::perms(0640));

        // A FIFO: the bytes go into it (read here, opened for reading first so that the
        // program's open does not wait), and it stays a FIFO.
        fs::remove(dir / one.output);
        ASSERT_EQ(::mkfifo((dir / one.output).c_str(), 0644), 0);
        const int fd = ::open((dir / one.output).c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        run = run_tool(one.program, one.args, dir);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(read_all(fd), expected);
        ::close(fd);
        EXPECT_TRUE(fs::is_fifo(dir / one.output));

        // A device, through a link of the output's name: written into, not replaced.
        fs::remove(dir / one.output);
        fs::create_symlink("/dev/null", dir / one.output);
        run = run_tool(one.program, one.args, dir);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(fs::is_character_file("/dev/null"));
        EXPECT_TRUE(fs::is_symlink(dir / one.output));
    }
}

}  // namespace
