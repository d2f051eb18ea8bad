/*
 * Replaces a set of files in two passes over targets[i] and files[i], which share their index. The
 * first writes each new content to a temporary next to its target; the second renames the
 * temporaries into place, or writes into targets marked in_place. Nothing is renamed until the
 * first pass has ended without a failure.
 */
#include "platform/replace_files.h"

#include <vector>

#include "platform/files.h"
#include "platform/write_replacing.h"

namespace platform {

namespace {

void remove_temporaries(std::span<const WriteTarget> targets, const std::string& suffix) {
    for (const WriteTarget& target : targets) {
        if (!target.in_place) remove_file(target.name + suffix);
    }
}

}  // namespace

ReplaceOutcome replace_files(std::span<const FileToReplace> files, const std::string& suffix,
                             FailedRename& failed) {
    std::vector<WriteTarget> targets;
    targets.reserve(files.size());
    for (const FileToReplace& file : files) targets.push_back(write_target(file.name));
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (targets[i].in_place) continue;
        const std::string temporary = targets[i].name + suffix;
        remove_file(temporary);
        if (!overwrite_file(temporary, files[i].bytes)) {
            // i + 1 takes in the file whose write just failed, since part of it may be on disk.
            remove_temporaries(std::span(targets).first(i + 1), suffix);
            return ReplaceOutcome::NothingReplaced;
        }
        // Done before the rename, so the new file already has the old permissions when it appears
        // under its name.
        if (targets[i].exists) copy_permissions(targets[i].name, temporary);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        bool done = true;
        if (targets[i].in_place) {
            const int number = write_in_place(files[i].name, {files[i].bytes});
            failed.error = {number, std::generic_category()};
            done = number == 0;
        } else {
            done = replace_file(targets[i].name + suffix, targets[i].name, failed.error);
        }
        if (!done) {
            failed.name = files[i].name;
            // Temporaries before i were renamed away; those from i on may still be there.
            remove_temporaries(std::span(targets).subspan(i), suffix);
            return i > 0 ? ReplaceOutcome::PartlyReplaced : ReplaceOutcome::NothingReplaced;
        }
    }
    return ReplaceOutcome::Replaced;
}

}  // namespace platform
