/*
 * Builds shell command lines that run the programs under test, and prepares the conditions for
 * them: dropped privileges, a small tmpfs, a nearly full file system, a copied sample game. A test
 * passes the setpriv_options it got from unprivileged_user on to run_tool. Where privileges cannot
 * be dropped or a tmpfs cannot be mounted, skip_reason carries the explanation to the test.
 */
#include "tests/faults/tool_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace faulttest {

namespace fs = std::filesystem;

namespace {

// Makes one shell word of any text. Nothing can be escaped inside single quotes, so a quote in the
// text closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

}  // namespace

ToolRun run_tool(const std::string& program, const std::vector<std::string>& args,
                 const fs::path& dir, const std::string& without_privileges) {
    std::string command = "cd ";
    command += quoted(dir.string());
    // With && the program does not start when cd fails. The time limit also covers setpriv, which
    // runs as timeout's child and starts the program itself.
    command += " && timeout 60 ";
    if (!without_privileges.empty()) {
        command += "setpriv ";
        // Left unquoted because the shell must split it into separate options.
        command += without_privileges;
        command += ' ';
    }
    command += quoted(program);
    for (const std::string& arg : args) {
        command += ' ';
        command += quoted(arg);
    }
    ToolRun run;
    run.status = testsupport::run_command(command, &run.err);
    return run;
}

UnprivilegedUser unprivileged_user() {
    UnprivilegedUser user;
    if (::geteuid() != 0) return user;  // already without the power to ignore permissions
    if (testsupport::run_command("setpriv --version >/dev/null 2>&1") != 0) {
        user.skip_reason = "running as root and setpriv is not installed: cannot drop privileges";
        return user;
    }
    // Nobody (user 65534), where that user may run programs; else root without the capabilities
    // that override file permissions, which then hold for root as the files' owner. The second
    // serves where other users cannot reach the programs, as in a chroot whose root folder is
    // open to its owner only.
    for (const char* options : {"--reuid=65534 --regid=65534 --clear-groups",
                                "--bounding-set=-dac_override,-dac_read_search "
                                "--inh-caps=-dac_override,-dac_read_search"}) {
        // Running true as a trial shows whether setpriv accepts these options here; the first set
        // that works is used.
        if (testsupport::run_command(std::string("setpriv ") + options + " true") == 0) {
            user.setpriv_options = options;
            return user;
        }
    }
    user.skip_reason = "running as root and setpriv can drop no privileges here";
    return user;
}

TmpfsMount::TmpfsMount(const fs::path& where, const std::string& size) : path(where) {
    // The mount point must exist before mount runs. A failed mount does not throw: mounted stays
    // false and the destructor then leaves the folder alone.
    fs::create_directories(path);
    std::string errors;
    if (testsupport::run_command("mount -t tmpfs -o size=" + size + " tmpfs " + quoted(path),
                                 &errors) == 0) {
        mounted = true;
    } else {
        skip_reason = "cannot mount a tmpfs here (needs root or CAP_SYS_ADMIN): " + errors;
    }
}

TmpfsMount::~TmpfsMount() {
    if (mounted) testsupport::run_command("umount " + quoted(path));
}

void fill_leaving_pages(const fs::path& dir, const std::string& name, std::uintmax_t pages) {
    const std::uintmax_t page = 4096;
    std::uintmax_t available = fs::space(dir).available;
    // Also keeps the unsigned subtraction below from wrapping. With 1,048,576 bytes available and
    // 2 pages to leave, 256 - 2 = 254 blocks are written and 8,192 bytes stay free.
    ASSERT_GE(available, pages * page);
    std::ofstream filler(dir / name, std::ios::binary);
    const std::string block(page, 'f');
    for (std::uintmax_t n = available / page - pages; n > 0; --n) filler.write(block.data(), page);
    // Closing flushes the stream's buffer, so a write that fails only then still shows in good().
    filler.close();
    ASSERT_TRUE(filler.good());
    ASSERT_EQ(fs::space(dir).available, pages * page);
}

void copy_sample_game(const std::string& game, const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(fs::path(EXAMPLES_DIR) / game)) {
        // copy_file throws if the target already exists, so dir must not yet hold files of these
        // names.
        if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / entry.path().filename());
    }
}

std::map<std::string, Bytes> expected_tree(const std::string& game) {
    return testsupport::read_tree(fs::path(EXAMPLES_DIR) / game / "expected");
}

std::map<std::string, std::string> entries_below(const fs::path& dir) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        std::string name = fs::relative(entry.path(), dir).generic_string();
        // Does not follow links, so a link is recorded as such and not as its target. Only regular
        // files are opened, since reading a FIFO could block.
        const fs::file_status status = entry.symlink_status();
        if (fs::is_regular_file(status)) {
            Bytes bytes = testsupport::read_file(entry.path());
            entries[name] = std::string(bytes.begin(), bytes.end());
        } else if (fs::is_directory(status)) {
            entries[name] = "<folder>";
        } else {
            entries[name] = "<other>";
        }
    }
    return entries;
}

}  // namespace faulttest
