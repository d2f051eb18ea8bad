#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace faulttest {

using testsupport::Bytes;

// One run of a built program: its exit status and what it wrote to standard error.
struct ToolRun {
    int status = -1;
    std::string err;
};

// Runs `program` with `args` in folder `dir`. With `without_privileges` (setpriv's options, as
// UnprivilegedUser gives them), the program runs through setpriv with them. A run that takes more
// than 60 seconds is stopped and counts as status 124, so a hang fails the test instead of blocking
// it.
ToolRun run_tool(const std::string& program, const std::vector<std::string>& args,
                 const std::filesystem::path& dir, const std::string& without_privileges = {});

// How the tools run for permission faults when the tests run as root: as user nobody, or as
// root without the capabilities that override file permissions; or the reason why neither is
// possible here. Not needed (no options, empty reason) when the tests do not run as root.
struct UnprivilegedUser {
    // setpriv's options that take away the power to ignore permissions; empty when the tests
    // run without it already.
    std::string setpriv_options;
    std::string skip_reason;  // set when permission faults cannot be staged
};
UnprivilegedUser unprivileged_user();

// A tmpfs mounted on `path` for the life of the object; `skip_reason` says why it was not.
struct TmpfsMount {
    explicit TmpfsMount(const std::filesystem::path& path, const std::string& size);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    std::filesystem::path path;
    bool mounted = false;
    std::string skip_reason;
};

// Fills the file system of `dir` with a file `name` in it, so that `pages` 4 KiB pages stay free.
void fill_leaving_pages(const std::filesystem::path& dir, const std::string& name,
                        std::uintmax_t pages);

// Copies every regular file of the sample game `game` (a folder of examples/, without its
// expected/ tree) into `dir`.
void copy_sample_game(const std::string& game, const std::filesystem::path& dir);

// The extracted tree the sample game `game` must give, by relative path.
std::map<std::string, Bytes> expected_tree(const std::string& game);

// Every regular file below `dir` by relative path ('/' separators), and every other entry
// (folders, links, FIFOs) marked by its kind, so that nothing written goes unseen.
std::map<std::string, std::string> entries_below(const std::filesystem::path& dir);

}  // namespace faulttest
