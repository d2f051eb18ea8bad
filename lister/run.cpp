#include "lister/run.h"

#include <cerrno>
#include <cstdio>
#include <optional>

#include "agidata/path_case.h"
#include "agidata/whole_file.h"
#include "agitools/standard_questions.h"
#include "lister/messages.h"
#include "lister/walk.h"
#include "platform/text_files.h"

namespace lister {

namespace {

// Loads the four directories in kind order. False when one of them cannot be opened or read
// whole (a folder of that name counts as not loadable).
bool load_directories(ListerRun& run) {
    for (agidata::ResourceKind kind : agidata::kResourceKinds) {
        const std::size_t k = agidata::index_of(kind);
        agidata::LoadedFile loaded =
            agidata::load_whole_file(agidata::resolve_path_case(text::kDirectoryNames[k]));
        if (loaded.status != agidata::LoadStatus::Ok) return false;
        run.directories[k] = std::move(loaded.bytes);
    }
    return true;
}

// Closes `listing`, reporting a write or close failure under `name`.
void close_listing(ListerRun& run, std::FILE* listing, const std::string& name) {
    int error = std::ferror(listing) ? (errno != 0 ? errno : EIO) : 0;
    errno = 0;
    if (std::fclose(listing) != 0 && error == 0) error = errno != 0 ? errno : EIO;
    if (error != 0) {
        agidata::report_error(name, error);
        run.listing_failed = true;
    }
}

// Lists volume `number` when its file can be loaded. Returns InvalidData when the run must end.
WalkEnd list_volume(ListerRun& run, unsigned number) {
    Volume volume;
    volume.number = number;
    volume.name = volume_file_name(number);
    const std::string listing_name = listing_file_name(number);

    // A volume that cannot be opened or read whole is passed over without a message.
    agidata::LoadedFile loaded = agidata::load_whole_file(agidata::resolve_path_case(volume.name));
    if (loaded.status != agidata::LoadStatus::Ok) return WalkEnd::Finished;
    volume.bytes = loaded.bytes;

    errno = 0;
    std::FILE* listing = platform::open_text_for_writing(listing_name);
    if (listing == nullptr) {
        agidata::report_error(listing_name, errno != 0 ? errno : EIO);
        run.listing_failed = true;
        return WalkEnd::Finished;
    }
    errno = 0;
    WalkEnd end = walk_volume(run.index, volume, listing);
    close_listing(run, listing, listing_name);
    return end;
}

}  // namespace

int run_lister() {
    ListerRun run;
    if (!load_directories(run)) {
        std::fputs(text::kCannotLoadDirectories, stderr);
        return 1;
    }
    run.index = build_directory_index(run.directories);
    for (unsigned number = 0; number < kVolumeCount; ++number) {
        if (list_volume(run, number) == WalkEnd::InvalidData) return 1;
    }
    return run.listing_failed ? 1 : 0;
}

int run_lister(const std::vector<std::string>& args) {
    if (std::optional<int> status =
            agitools::answer_standard_question(args, "vollayout", text::kUsage)) {
        return *status;
    }
    return run_lister();
}

}  // namespace lister
