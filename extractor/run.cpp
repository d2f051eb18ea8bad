/*
 * Drives a run from file names to exit status. Each input is loaded into the next image slot and
 * classified there, which sets the source kind and directories that the later steps read. Booter
 * disks then need their tables prepared before the folders are made and every directory entry is
 * looked up and written. An input that fails ends the run before any output exists.
 */
#include "extractor/run.h"

#include <cstdio>
#include <optional>

#include "agidata/whole_file.h"
#include "agitools/standard_questions.h"
#include "extractor/messages.h"

namespace extractor {

namespace {

constexpr const char* kFolders[] = {"lgc", "view", "pic", "snd"};

// Loads `name` into the next free image slot. Returns false after reporting when it cannot.
bool load_input(ExtractorRun& run, const std::string& name) {
    agidata::LoadedFile loaded = agidata::load_whole_file(name);
    switch (loaded.status) {
        case agidata::LoadStatus::Ok:
            // The slot is not counted yet: classify_input reads this same index, and the caller
            // advances it afterwards.
            run.images[run.image_count].bytes = std::move(loaded.bytes);
            return true;
        case agidata::LoadStatus::NoMemory:
            std::fprintf(stderr, text::kNoMemory, name.c_str());
            return false;
        case agidata::LoadStatus::OpenFailed:
        case agidata::LoadStatus::ReadFailed:
            agidata::report_error(name, loaded.error);
            return false;
    }
    return false;
}

void extract_all(ExtractorRun& run) {
    for (agidata::ResourceKind kind : agidata::kResourceKinds) {
        std::size_t entries = agidata::entry_count(run.directories[agidata::index_of(kind)].size());
        for (std::size_t n = 0; n < entries; ++n) {
            std::optional<std::span<const std::uint8_t>> resource = find_resource(run, kind, n);
            // An absent or unreadable entry is skipped and does not change the exit status.
            if (!resource) continue;
            // Must happen before the next lookup, which may reuse the buffer behind this span.
            write_output(run, output_name(kind, static_cast<unsigned>(n)), *resource);
        }
    }
}

}  // namespace

int run_extractor(const std::vector<std::string>& file_names) {
    // As the only argument these are questions, not files: ./--help still names such a file.
    if (std::optional<int> status =
            agitools::answer_standard_question(file_names, "Gravick", text::kUsage)) {
        return *status;
    }
    if (file_names.empty()) {
        std::fputs(text::kUsage, stderr);
        return 1;
    }
    ExtractorRun run;
    for (const std::string& name : file_names) {
        // Tested before loading, so a fifth name never indexes past the four image slots.
        if (run.image_count == kMaxInputs) {
            std::fprintf(stderr, text::kTooManyInputs, static_cast<int>(kMaxInputs));
            return 1;
        }
        if (!load_input(run, name)) return 1;
        if (!classify_input(run, name)) return 1;
        ++run.image_count;
    }
    // The kind is the one set by the last input classified.
    if (run.source_kind == SourceKind::BooterV2001 && !prepare_booter(run)) return 1;
    for (const char* folder : kFolders) make_output_folder(run, folder);
    extract_all(run);
    return run.output_failed ? 1 : 0;
}

}  // namespace extractor
