#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <system_error>

namespace platform {

// One file of a set that is replaced together.
struct FileToReplace {
    std::string name;
    std::span<const std::uint8_t> bytes;
};

enum class ReplaceOutcome {
    Replaced,         // every file holds its new bytes
    NothingReplaced,  // every file is as it was
    PartlyReplaced,   // a rename failed after others were done
};

// Where a rename into place failed: the file's name and the system's error.
struct FailedRename {
    std::string name;
    std::error_code error;
};

// Replaces a set of files so that a failure leaves the old ones whole: each is written under its
// name followed by `suffix` (a leftover of that name is removed first, rather than written
// through should it be a link), and only once all are written is each renamed over its name.
// As write_replacing does, a symbolic link is followed (the file it leads to is replaced, the
// link kept; the new file takes the old one's permissions) and a device, a FIFO or anything
// else that is not a regular file is written into, after every file to replace was written. A
// write that fails is reported on standard error by overwrite_file; a rename or a write into
// place that fails is put in `failed` for the caller to report. No temporary file is left
// behind after a failure.
ReplaceOutcome replace_files(std::span<const FileToReplace> files, const std::string& suffix,
                             FailedRename& failed);

}  // namespace platform
