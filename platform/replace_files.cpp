#include "platform/replace_files.h"

#include "platform/files.h"

namespace platform {

namespace {

void remove_temporaries(std::span<const FileToReplace> files, const std::string& suffix) {
    for (const FileToReplace& file : files) remove_file(file.name + suffix);
}

}  // namespace

ReplaceOutcome replace_files(std::span<const FileToReplace> files, const std::string& suffix,
                             FailedRename& failed) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string temporary = files[i].name + suffix;
        remove_file(temporary);
        if (!overwrite_file(temporary, files[i].bytes)) {
            remove_temporaries(files.first(i + 1), suffix);
            return ReplaceOutcome::NothingReplaced;
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!replace_file(files[i].name + suffix, files[i].name, failed.error)) {
            failed.name = files[i].name;
            remove_temporaries(files.subspan(i), suffix);
            return i > 0 ? ReplaceOutcome::PartlyReplaced : ReplaceOutcome::NothingReplaced;
        }
    }
    return ReplaceOutcome::Replaced;
}

}  // namespace platform
