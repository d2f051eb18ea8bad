#include <cstdio>
#include <system_error>

#include "agidata/path_case.h"
#include "platform/files.h"
#include "platform/replace_files.h"
#include "volbuild/messages.h"
#include "volbuild/run.h"

namespace volbuild {

bool write_outputs(VolbuildRun& run) {
    // A game copied from old disks may hold its files in another letter case: those are the
    // files replaced, as the other tools read them.
    for (OutputFile& output : run.outputs) output.name = agidata::resolve_path_case(output.name);
    for (const OutputFile& output : run.outputs) {
        if (!platform::name_exists(output.name)) continue;
        if (!run.settings.overwrite) {
            std::fprintf(stderr, text::kOutputExists, output.name.c_str());
            return false;
        }
        // A folder in the way would make its rename fail after others were done.
        if (platform::is_folder(output.name)) {
            std::fprintf(stderr, text::kReplaceFailed, output.name.c_str(),
                         std::make_error_code(std::errc::is_a_directory).message().c_str());
            return false;
        }
    }

    std::vector<platform::FileToReplace> files;
    for (const OutputFile& output : run.outputs) files.push_back({output.name, output.bytes});
    platform::FailedRename failed;
    platform::ReplaceOutcome outcome = platform::replace_files(files, ".volbuild-new", failed);
    if (outcome != platform::ReplaceOutcome::Replaced) {
        if (!failed.name.empty()) {
            std::fprintf(stderr, text::kReplaceFailed, failed.name.c_str(),
                         failed.error.message().c_str());
        }
        std::fputs(outcome == platform::ReplaceOutcome::PartlyReplaced ? text::kPartlyReplaced
                                                                       : text::kNothingReplaced,
                   stderr);
        return false;
    }

    for (unsigned v = run.volume_count; v < kMaxVolumes; ++v) {
        std::string old = agidata::resolve_path_case(volume_name(run.settings, v));
        if (platform::name_exists(old)) std::fprintf(stderr, text::kOldVolumeLeft, old.c_str());
    }
    return true;
}

}  // namespace volbuild
