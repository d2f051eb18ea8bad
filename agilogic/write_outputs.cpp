#include <algorithm>
#include <cstdio>

#include "agidata/whole_file.h"
#include "agilogic/messages.h"
#include "agilogic/run.h"
#include "platform/replace_files.h"
#include "platform/write_replacing.h"

namespace agilogic {

namespace {

// Whether the regular file `path` already holds exactly `bytes` (read no further than one byte past
// them).
bool holds_already(const OutputFile& output) {
    // A device or a FIFO is written into each time; reading it could wait for ever.
    const platform::WriteTarget target = platform::write_target(output.path);
    if (!target.exists || target.in_place) return false;
    std::vector<std::uint8_t> buffer(output.bytes.size() + 1);
    int error = 0;
    const std::optional<std::size_t> got = agidata::load_file_start(output.path, buffer, error);
    return got == output.bytes.size() &&
           std::equal(output.bytes.begin(), output.bytes.end(), buffer.begin());
}

}  // namespace

bool write_outputs(const std::vector<OutputFile>& outputs) {
    // A file that already holds its new bytes is left as it is: compiling back unchanged
    // sources touches no logic, and after an edit only the changed files are new (their times
    // tell which). Reading a file costs much less than replacing it: ext4 and other file
    // systems write the new file's data out before renaming it over an old one.
    std::vector<platform::FileToReplace> files;
    for (const OutputFile& output : outputs) {
        if (!holds_already(output)) files.push_back({output.path, output.bytes});
    }
    platform::FailedRename failed;
    const platform::ReplaceOutcome outcome =
        platform::replace_files(files, ".agilogic-new", failed);
    if (outcome == platform::ReplaceOutcome::Replaced) return true;
    if (!failed.name.empty()) {
        std::fprintf(stderr, text::kFileError, failed.name.c_str(), failed.error.message().c_str());
    }
    std::fputs(outcome == platform::ReplaceOutcome::PartlyReplaced ? text::kPartlyReplaced
                                                                   : text::kNothingWritten,
               stderr);
    return false;
}

}  // namespace agilogic
