#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "agidata/path_case.h"
#include "agidata/resource_files.h"
#include "agidata/whole_file.h"
#include "agilogic/decompile.h"
#include "agilogic/messages.h"
#include "agilogic/run.h"
#include "platform/files.h"
#include "platform/write_replacing.h"

namespace agilogic {

namespace {

// The number decides the name of the source written and detects duplicates; the path is what gets
// loaded and named in messages.
struct NamedLogic {
    unsigned number = 0;
    std::string path;
};

// Every lgc/RM.<n> by number; of names that differ only in letter case, the first bytewise.
std::vector<NamedLogic> game_logics() {
    std::vector<bool> taken(agidata::kLargestResourceNumber + 1, false);
    std::vector<NamedLogic> logics;
    for (const agidata::ResourceFile& found :
         agidata::list_resource_files(agidata::ResourceKind::Logic)) {
        std::error_code error;
        // The range test must come first, since it guards the index into taken. The error_code
        // form of is_directory reports trouble through error instead of throwing.
        if (found.number > agidata::kLargestResourceNumber || taken[found.number] ||
            std::filesystem::is_directory(found.path, error)) {
            continue;
        }
        // Marked only once a file is accepted, so a folder named like a logic does not block a
        // file with the same number.
        taken[found.number] = true;
        logics.push_back({found.number, found.path});
    }
    return logics;
}

// A bare number names the game's logic of that number: `12` is lgc/RM.12.
std::optional<std::string> logic_by_number(const std::string& input) {
    // At most three digits reach std::stoi, which therefore cannot overflow. "012" gives 12 and so
    // RM.12, while "256" and "1234" give nothing and are then treated by the caller as paths.
    if (input.empty() || input.size() > 3 ||
        input.find_first_not_of("0123456789") != std::string::npos || std::stoi(input) > 255) {
        return std::nullopt;
    }
    return platform::utf8_from_path(platform::path_from_utf8(agidata::resolve_path_case("lgc")) /
                                    ("RM." + std::to_string(std::stoi(input))));
}

// Whether a source is at `path` that differs from `bytes`: one the user may have edited.
bool holds_other_source(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const platform::WriteTarget target = platform::write_target(path);
    // Nothing is compared when the target does not exist or is marked in_place, so such an output
    // is not held back.
    if (!target.exists || target.in_place) return false;
    const agidata::LoadedFile loaded = agidata::load_whole_file(path);
    // A file that cannot be loaded counts as different, so it is kept rather than replaced unseen.
    return loaded.status != agidata::LoadStatus::Ok || loaded.bytes != bytes;
}

// `path` as an #include in a source of `folder` writes it: relative, with '/' between names.
std::string include_name(const std::string& path, const std::string& folder) {
    std::error_code error;
    // Both paths are made absolute first, because a relative path cannot be worked out between an
    // absolute and a relative one.
    const std::filesystem::path from =
        std::filesystem::absolute(platform::path_from_utf8(folder), error);
    const std::filesystem::path file =
        std::filesystem::absolute(platform::path_from_utf8(path), error);
    // Works on the path text alone, without following links: /g/names.txt seen from /g/src gives
    // ../names.txt.
    std::string name = platform::utf8_from_path(file.lexically_relative(from));
    // The relative path is empty when none exists, as between two Windows drives; the absolute
    // path is used then.
    if (name.empty()) name = platform::utf8_from_path(file);
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// The names files, read; nothing after reporting one that cannot be read.
std::optional<std::vector<NamesFile>> read_names_files(const Settings& settings,
                                                       const std::string& folder) {
    std::vector<NamesFile> files;
    for (const std::string& path : settings.names) {
        const agidata::LoadedFile loaded = agidata::load_whole_file(path);
        if (loaded.status != agidata::LoadStatus::Ok) {
            agidata::report_error(path, loaded.error);
            return std::nullopt;
        }
        // A view into loaded, which lives until the end of this pass; read_defines returns its
        // names and values as strings of their own.
        const std::string_view text(reinterpret_cast<const char*>(loaded.bytes.data()),
                                    loaded.bytes.size());
        files.push_back({include_name(path, folder), read_defines(text)});
    }
    return files;
}

}  // namespace

int run_decompile(const Settings& settings, const LogicGame& game) {
    const Dialect dialect = settings.dialect.value_or(Dialect::txt);
    const std::string folder = settings.output.value_or("src");
    std::vector<NamedLogic> logics;
    bool failed = false;
    if (settings.inputs.empty()) {
        logics = game_logics();
        if (logics.empty()) {
            std::fprintf(stderr, text::kNoLogics, "lgc");
            return 1;
        }
    }
    for (const std::string& given : settings.inputs) {
        // Anything that is not a bare number from 0 to 255 is taken as a path.
        const std::string input = logic_by_number(given).value_or(given);
        const std::optional<unsigned> number = logic_number_of(input, game);
        if (!number) {
            std::fprintf(stderr, text::kNoNumber, input.c_str());
            failed = true;
            continue;
        }
        logics.push_back({*number, input});
    }
    const bool to_standard_output = settings.output == "-";
    // With "-o -" the folder variable holds "-", which is no folder, so #include names are made
    // relative to the current directory instead.
    const std::optional<std::vector<NamesFile>> names_files =
        read_names_files(settings, to_standard_output ? "." : folder);
    if (!names_files) return 1;
    std::optional<SourceNames> names;
    if (!names_files->empty() || (rules_of(dialect).game_names && !settings.no_names)) {
        names = make_source_names(game, dialect, !settings.no_names, *names_files);
    }
    bool words_as_numbers = false;
    bool items_as_numbers = false;

    std::vector<OutputFile> outputs;
    std::vector<const std::string*> written_from(256, nullptr);
    for (const NamedLogic& logic : logics) {
        // Two logics with one number would go to the same source file, for example when both 12
        // and lgc/RM.12 are given; the first is kept.
        if (written_from[logic.number]) {
            std::fprintf(stderr, text::kSameNumber, logic.path.c_str(), std::size_t{logic.number},
                         written_from[logic.number]->c_str());
            failed = true;
            continue;
        }
        written_from[logic.number] = &logic.path;
        const agidata::LoadedFile loaded = agidata::load_whole_file(logic.path);
        if (loaded.status != agidata::LoadStatus::Ok) {
            agidata::report_error(logic.path, loaded.error);
            failed = true;
            continue;
        }
        DecompileResult result =
            decompile_logic(loaded.bytes, dialect, game, names ? &*names : nullptr);
        if (!result.ok) {
            std::fprintf(stderr, text::kCannotDecompile, logic.path.c_str(), result.error_offset,
                         result.error.c_str());
            failed = true;
            continue;
        }
        // Gathered over all logics, so that each warning below appears at most once per run.
        words_as_numbers = words_as_numbers || result.words_as_numbers;
        items_as_numbers = items_as_numbers || result.items_as_numbers;
        const std::string name =
            "logic." + std::to_string(logic.number) + std::string(rules_of(dialect).extension);
        outputs.push_back({platform::utf8_from_path(platform::path_from_utf8(folder) / name),
                           std::vector<std::uint8_t>(result.source.begin(), result.source.end())});
    }
    const std::string where = game.folder.empty() ? "the game folder" : game.folder;
    if (words_as_numbers) {
        std::fprintf(stderr, text::kNoGameFile, "WORDS.TOK", where.c_str(), "said words");
    }
    if (items_as_numbers) {
        std::fprintf(stderr, text::kNoGameFile, "OBJECT", where.c_str(), "items");
    }
    if (to_standard_output) {
        // There is a single input here, so any failure leaves nothing to write. This path also
        // skips the check for edited sources, as no file is replaced.
        if (failed || outputs.empty()) return 1;
        return write_standard_output(outputs.front().bytes) ? 0 : 1;
    }
    std::size_t kept = 0;
    if (!settings.force) {
        // The lambda reports and counts each source it drops; kept is captured by reference so
        // that the count is still there after the call.
        std::erase_if(outputs, [&](const OutputFile& output) {
            if (!holds_other_source(output.path, output.bytes)) return false;
            std::fprintf(stderr, text::kEditedSource, output.path.c_str());
            ++kept;
            return true;
        });
    }
    if (!outputs.empty()) {
        platform::make_folder(folder);
        if (!write_outputs(outputs)) return 1;
    }
    // Counts the sources left in outputs, including those whose files already held the same bytes,
    // but not the edited ones that were kept.
    std::fprintf(stderr, text::kDecompiled, outputs.size(), folder.c_str());
    // A kept source also gives status 1, so a calling script can tell that not everything asked
    // for is on disk.
    return failed || kept > 0 ? 1 : 0;
}

}  // namespace agilogic
