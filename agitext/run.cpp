/*
 * Runs one export or import from arguments to exit status. run_agitext parses the options and
 * loads the code page before either direction starts, then run_export or run_import carries a
 * single AgitextRun through loading, conversion and writing. The steps share its fields: load_game
 * fills the game, the catalogue functions fill counts and outputs, and a set `incomplete` flag
 * turns an otherwise successful run into status 1.
 */
#include "agitext/run.h"

#include <cstdio>
#include <span>

#include "agidata/whole_file.h"
#include "agitext/messages.h"
#include "platform/files.h"
#include "platform/text_files.h"

namespace agitext {

namespace {

int run_export(AgitextRun& run) {
    load_game(run);
    const std::string catalogue = export_catalogue(run);
    const std::string& output = run.settings.output;
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(catalogue.data()), catalogue.size());
    if (output == "-") {
        platform::binary_standard_output();
        // Output is buffered, so an error such as a full disk may show only at the flush; both
        // calls are checked before success is reported.
        if (std::fwrite(catalogue.data(), 1, catalogue.size(), stdout) != catalogue.size() ||
            std::fflush(stdout) != 0) {
            std::perror(text::kStandardOutput);
            return 1;
        }
    } else {
        // The template becomes the only output, so it is written by the same replacing code as an
        // import's game files.
        run.outputs = {{output, std::vector<std::uint8_t>(bytes.begin(), bytes.end())}};
        if (!write_outputs(run)) return 1;
    }
    const ExportCounts& c = run.exported;
    // Goes to standard error, which keeps it out of a catalogue sent to standard output. The first
    // figure is the sum: 200 messages, 30 items, 12 views and 90 groups give 332 entries.
    std::fprintf(stderr, text::kExported, c.messages + c.items + c.views + c.groups, c.messages,
                 c.items, c.views, c.groups,
                 output == "-" ? text::kStandardOutput : output.c_str());
    return run.incomplete ? 1 : 0;
}

int run_import(AgitextRun& run) {
    const std::string& name = run.settings.catalogue;
    // Read before the game, so an unreadable catalogue ends the run at once.
    agidata::LoadedFile catalogue = agidata::load_whole_file(name);
    if (catalogue.status != agidata::LoadStatus::Ok) {
        agidata::report_error(name, catalogue.error);
        return 1;
    }
    load_game(run);
    // A view into catalogue.bytes, not a copy: `catalogue` must stay unchanged while po_text is in
    // use.
    const std::string_view po_text(reinterpret_cast<const char*>(catalogue.bytes.data()),
                                   catalogue.bytes.size());
    const bool ok = import_catalogue(run, name, po_text);
    const ImportCounts& c = run.counts;
    // Printed before `ok` is tested, so a failed import shows its counts too.
    std::fprintf(stderr, text::kCounts, c.translated, c.kept, c.fuzzy, c.unmatched);
    if (!ok) {
        std::fputs(text::kNothingWritten, stderr);
        return 1;
    }
    // By now the whole import has been worked out in memory, so a dry run reports the same errors
    // and file count and leaves out only the writing.
    if (run.settings.dry_run) {
        std::fprintf(stderr, text::kDryRun, run.outputs.size());
        return run.incomplete ? 1 : 0;
    }
    if (!write_outputs(run)) return 1;
    std::fprintf(stderr, text::kRewritten, run.outputs.size());
    return run.incomplete ? 1 : 0;
}

}  // namespace

int run_agitext(const std::vector<std::string>& args) {
    AgitextRun run;
    if (std::optional<int> status = parse_options(args, run.settings)) return *status;
    std::optional<platform::CodePage> page = platform::load_code_page(run.settings.code_page);
    if (!page) {
        std::fprintf(stderr, text::kUnknownCodePage,
                     std::to_string(run.settings.code_page).c_str());
        return 1;
    }
    run.page = *page;
    return run.settings.direction == Direction::export_texts ? run_export(run) : run_import(run);
}

}  // namespace agitext
