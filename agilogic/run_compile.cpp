/*
 * Compiles logic sources and writes the results as one batch. run_compile takes the sources named
 * on the command line or those default_sources finds, settles where each result goes, and collects
 * the compiled bytes in memory. Files are written only after the whole loop has succeeded, so one
 * bad source leaves all logics as they were. The check command runs the same loop but needs no
 * output names and stops before writing.
 */
#include <algorithm>
#include <cstdio>

#include "agidata/path_case.h"
#include "agidata/whole_file.h"
#include "agilogic/compile.h"
#include "agilogic/messages.h"
#include "agilogic/run.h"
#include "platform/files.h"

namespace agilogic {

namespace {

// Every file of src/ (found in any letter case) whose name gives a logic number, bytewise.
std::vector<std::string> default_sources(const LogicGame& game) {
    const std::string folder = agidata::resolve_path_case("src");
    std::vector<std::string> sources;
    for (const std::string& name : platform::folder_entries(folder)) {
        // Named as the user would write it, the same on every system: "src/logic.1.txt".
        const std::string path = folder + "/" + name;
        if (platform::is_folder(path)) continue;
        if (logic_number_of(path, game)) sources.push_back(path);
    }
    return sources;
}

std::optional<std::string> read_text(const std::string& path) {
    agidata::LoadedFile loaded = agidata::load_whole_file(path);
    // Handed to compile_logic as its file reader; a file that cannot be loaded gives nothing
    // instead of a message from here.
    if (loaded.status != agidata::LoadStatus::Ok) return std::nullopt;
    return std::string(loaded.bytes.begin(), loaded.bytes.end());
}

}  // namespace

int run_compile(const Settings& settings, const LogicGame& game) {
    std::vector<std::string> sources = settings.inputs;
    if (sources.empty()) {
        sources = default_sources(game);
        if (sources.empty()) {
            std::fprintf(stderr, text::kNoSources, "src");
            return 1;
        }
    }
    const bool check = settings.command == Command::check;
    const bool to_standard_output = settings.output == "-";
    const CompileOptions options{settings.warnings_are_errors};
    const std::string logic_folder = agidata::resolve_path_case("lgc");
    const ReadSourceFile read_file = read_text;
    std::vector<OutputFile> outputs;
    // Indexed by logic number, 0 to 255. The pointers refer to elements of sources, which must
    // therefore not change during the loop.
    std::vector<const std::string*> compiled_from(256, nullptr);
    bool failed = false;
    for (const std::string& source : sources) {
        std::string output;
        // With -o the source's name need not give a number; parse_options has made sure there is a
        // single source. For check, output stays empty and neither the number nor duplicates are
        // looked at.
        if (settings.output) {
            output = *settings.output;
        } else if (!check) {
            const std::optional<unsigned> number = logic_number_of(source, game);
            if (!number) {
                std::fprintf(stderr, text::kNoNumber, source.c_str());
                failed = true;
                continue;
            }
            if (compiled_from[*number]) {
                std::fprintf(stderr, text::kSameNumber, source.c_str(), std::size_t{*number},
                             compiled_from[*number]->c_str());
                failed = true;
                continue;
            }
            // The number is claimed before loading and compiling, so a second source for it is
            // reported even when the first one fails.
            compiled_from[*number] = &source;
            output = platform::utf8_from_path(platform::path_from_utf8(logic_folder) /
                                              ("RM." + std::to_string(*number)));
        }
        agidata::LoadedFile loaded = agidata::load_whole_file(source);
        if (loaded.status != agidata::LoadStatus::Ok) {
            agidata::report_error(source, loaded.error);
            failed = true;
            continue;
        }
        const std::string text(loaded.bytes.begin(), loaded.bytes.end());
        CompileResult result = compile_logic(
            source, text, settings.dialect.value_or(dialect_of(source)), game, read_file, options);
        // Printed whether or not the compile succeeded. The format only serves to print the line
        // as it is, so a '%' in it does no harm.
        for (const std::string& line : result.diagnostics) {
            std::fprintf(stderr, text::kGameFileError, line.c_str());
        }
        if (!result.ok) {
            // The loop goes on after a failure so that a single run reports the problems of every
            // source.
            failed = true;
            continue;
        }
        outputs.push_back({std::move(output), std::move(result.logic)});
    }
    if (check) return failed ? 1 : 0;
    if (failed) {
        std::fputs(text::kNothingWritten, stderr);
        return 1;
    }
    // Exactly one source was accepted for "-o -" and it did not fail, so outputs has one element
    // here.
    if (to_standard_output) return write_standard_output(outputs.front().bytes) ? 0 : 1;
    // Only the default destination needs the lgc folder; a path given with -o is used without
    // making a folder for it.
    if (!settings.output) platform::make_folder(logic_folder);
    if (!write_outputs(outputs)) return 1;
    std::fprintf(stderr, text::kCompiled, outputs.size());
    return 0;
}

}  // namespace agilogic
