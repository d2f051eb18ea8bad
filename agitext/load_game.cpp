#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "agidata/path_case.h"
#include "agidata/whole_file.h"
#include "agitext/messages.h"
#include "agitext/run.h"

namespace agitext {

namespace {

namespace fs = std::filesystem;

constexpr unsigned kLargestNumber = 255;

bool same_ignoring_case(const std::string& name, const std::string& upper) {
    if (name.size() != upper.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[i]) return false;
    }
    return true;
}

// The number after `stem` ("RM.") in `name`, any letter case: decimal without leading zeros,
// 0-255, as the extractor writes them.
std::optional<unsigned> file_number(const std::string& name, const std::string& stem) {
    if (name.size() <= stem.size() || !same_ignoring_case(name.substr(0, stem.size()), stem)) {
        return std::nullopt;
    }
    const std::string digits = name.substr(stem.size());
    if (digits.size() > 3 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
    unsigned number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<unsigned>(c - '0');
    }
    if (number > kLargestNumber) return std::nullopt;
    return number;
}

std::optional<GameFile> load(AgitextRun& run, const std::string& path) {
    agidata::LoadedFile loaded = agidata::load_whole_file(path);
    if (loaded.status != agidata::LoadStatus::Ok) {
        std::fprintf(stderr, text::kCannotRead, path.c_str(),
                     std::generic_category().message(loaded.error).c_str());
        run.incomplete = true;
        return std::nullopt;
    }
    return GameFile{path, std::move(loaded.bytes)};
}

// Every file `folder`/`stem`n, by number; of names that differ only in letter case, the one
// that sorts first bytewise (the upper-case one where it exists).
std::vector<NumberedFile> load_numbered(AgitextRun& run, const char* folder, const char* stem) {
    const std::string found_folder = agidata::resolve_path_case(folder);
    std::error_code error;
    std::vector<std::string> names;
    for (fs::directory_iterator it(found_folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        std::error_code kind_error;
        if (it->is_directory(kind_error)) continue;
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::vector<bool> taken(kLargestNumber + 1, false);
    std::vector<NumberedFile> files;
    for (const std::string& name : names) {
        const std::optional<unsigned> number = file_number(name, stem);
        if (!number || taken[*number]) continue;
        taken[*number] = true;
        std::optional<GameFile> file = load(run, found_folder + "/" + name);
        if (file) files.push_back({*number, std::move(*file)});
    }
    std::sort(files.begin(), files.end(),
              [](const NumberedFile& a, const NumberedFile& b) { return a.number < b.number; });
    return files;
}

std::optional<GameFile> load_named(AgitextRun& run, const char* name) {
    const std::string path = agidata::resolve_path_case(name);
    std::error_code error;
    if (!fs::exists(path, error)) {
        std::fprintf(stderr, text::kFileMissing, name);
        return std::nullopt;
    }
    return load(run, path);
}

}  // namespace

void load_game(AgitextRun& run) {
    run.game.logics = load_numbered(run, "lgc", "RM.");
    run.game.views = load_numbered(run, "view", "VIEW.");
    run.game.object = load_named(run, "OBJECT");
    run.game.words = load_named(run, "WORDS.TOK");
}

}  // namespace agitext
