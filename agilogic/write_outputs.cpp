#include <cstdio>

#include "agilogic/messages.h"
#include "agilogic/run.h"
#include "platform/replace_files.h"

namespace agilogic {

bool write_outputs(const std::vector<OutputFile>& outputs) {
    std::vector<platform::FileToReplace> files;
    for (const OutputFile& output : outputs) files.push_back({output.path, output.bytes});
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
