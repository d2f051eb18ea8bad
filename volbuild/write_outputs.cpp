#include <cstdio>
#include <filesystem>
#include <system_error>

#include "agidata/path_case.h"
#include "platform/files.h"
#include "volbuild/messages.h"
#include "volbuild/run.h"

namespace volbuild {

namespace {

namespace fs = std::filesystem;

constexpr const char* kTemporarySuffix = ".volbuild-new";

void remove_temporaries(const std::vector<OutputFile>& outputs, std::size_t from, std::size_t to) {
    std::error_code error;
    for (std::size_t i = from; i < to; ++i) fs::remove(outputs[i].name + kTemporarySuffix, error);
}

}  // namespace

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
        std::error_code error;
        if (fs::is_directory(output.name, error)) {
            std::fprintf(stderr, text::kReplaceFailed, output.name.c_str(),
                         std::make_error_code(std::errc::is_a_directory).message().c_str());
            return false;
        }
    }

    for (std::size_t i = 0; i < run.outputs.size(); ++i) {
        std::string temporary = run.outputs[i].name + kTemporarySuffix;
        // A leftover of an earlier run is removed rather than written through, should it be a
        // link.
        std::error_code error;
        fs::remove(temporary, error);
        if (!platform::overwrite_file(temporary, run.outputs[i].bytes)) {
            remove_temporaries(run.outputs, 0, i + 1);
            std::fputs(text::kNothingReplaced, stderr);
            return false;
        }
    }
    for (std::size_t i = 0; i < run.outputs.size(); ++i) {
        const std::string& name = run.outputs[i].name;
        std::error_code error;
        if (!platform::replace_file(name + kTemporarySuffix, name, error)) {
            std::fprintf(stderr, text::kReplaceFailed, name.c_str(), error.message().c_str());
            remove_temporaries(run.outputs, i, run.outputs.size());
            std::fputs(i > 0 ? text::kPartlyReplaced : text::kNothingReplaced, stderr);
            return false;
        }
    }

    for (unsigned v = run.volume_count; v < kMaxVolumes; ++v) {
        std::string old = agidata::resolve_path_case(volume_name(run.settings, v));
        if (platform::name_exists(old)) std::fprintf(stderr, text::kOldVolumeLeft, old.c_str());
    }
    return true;
}

}  // namespace volbuild
