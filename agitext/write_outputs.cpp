/*
 * Hands run.outputs to platform::replace_files as one set and turns the outcome into a result and
 * messages. Export passes its single template this way, import its rewritten game files.
 */
#include <cstdio>
#include <vector>

#include "agitext/messages.h"
#include "agitext/run.h"
#include "platform/replace_files.h"

namespace agitext {

bool write_outputs(const AgitextRun& run) {
    std::vector<platform::FileToReplace> files;
    for (const GameFile& output : run.outputs) files.push_back({output.path, output.bytes});
    platform::FailedRename failed;
    platform::ReplaceOutcome outcome = platform::replace_files(files, ".agitext-new", failed);
    if (outcome == platform::ReplaceOutcome::Replaced) return true;
    if (!failed.name.empty()) {
        std::fprintf(stderr, text::kFileError, failed.name.c_str(),
                     failed.error.message().c_str());
    }
    // Only PartlyReplaced means some files have changed; each other failure is reported as nothing
    // written.
    std::fputs(outcome == platform::ReplaceOutcome::PartlyReplaced ? text::kPartlyReplaced
                                                                   : text::kNothingWritten,
               stderr);
    return false;
}

}  // namespace agitext
