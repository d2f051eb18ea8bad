/*
 * Reads the game files that hold texts into run.game, for export and import alike. Numbered logics
 * and views are picked from a listing, OBJECT and WORDS.TOK are looked up by name, and both ways
 * end in load. A read error there is reported and sets run.incomplete, so the run goes on with the
 * other files but ends with status 1.
 */
#include <algorithm>
#include <cstdio>

#include "agidata/path_case.h"
#include "agidata/resource_files.h"
#include "agidata/whole_file.h"
#include "agitext/messages.h"
#include "agitext/run.h"
#include "platform/files.h"

namespace agitext {

namespace {

std::optional<GameFile> load(AgitextRun& run, const std::string& path) {
    agidata::LoadedFile loaded = agidata::load_whole_file(path);
    if (loaded.status != agidata::LoadStatus::Ok) {
        agidata::report_error(path, loaded.error);
        run.incomplete = true;
        return std::nullopt;
    }
    return GameFile{path, std::move(loaded.bytes)};
}

// Every file of `kind` by number (0-255); of names that differ only in letter case, the one
// that sorts first bytewise (the upper-case one where it exists).
std::vector<NumberedFile> load_numbered(AgitextRun& run, agidata::ResourceKind kind) {
    std::vector<bool> taken(agidata::kLargestResourceNumber + 1, false);
    std::vector<NumberedFile> files;
    for (const agidata::ResourceFile& found : agidata::list_resource_files(kind)) {
        // The range test must come first: `taken` ends at kLargestResourceNumber, and a larger
        // number would index past it. A folder is skipped without claiming its number, so a file
        // listed later under that number can still be used.
        if (found.number > agidata::kLargestResourceNumber || taken[found.number] ||
            platform::is_folder(found.path)) {
            continue;
        }
        // Claimed before the read, so when view.5 follows an unreadable VIEW.5 it is not loaded in
        // its place.
        taken[found.number] = true;
        std::optional<GameFile> file = load(run, found.path);
        if (file) files.push_back({found.number, std::move(*file)});
    }
    std::sort(files.begin(), files.end(),
              [](const NumberedFile& a, const NumberedFile& b) { return a.number < b.number; });
    return files;
}

std::optional<GameFile> load_named(AgitextRun& run, const char* name) {
    const std::string path = agidata::resolve_path_case(name);
    // A missing file is reported but leaves run.incomplete alone, unlike one that exists and
    // cannot be read.
    if (!platform::target_exists(path)) {
        std::fprintf(stderr, text::kFileMissing, name);
        return std::nullopt;
    }
    return load(run, path);
}

}  // namespace

void load_game(AgitextRun& run) {
    run.game.logics = load_numbered(run, agidata::ResourceKind::Logic);
    run.game.views = load_numbered(run, agidata::ResourceKind::View);
    run.game.object = load_named(run, "OBJECT");
    run.game.words = load_named(run, "WORDS.TOK");
}

}  // namespace agitext
