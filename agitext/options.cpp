/*
 * Turns the argument list into Settings, or into the status the run must end with. The first
 * argument sets the direction, which decides what the loop over the rest accepts. Errors are
 * written to standard error and give 1, mostly with the usage text. Settings may be partly filled
 * when a status is returned.
 */
#include <cstdio>
#include <optional>

#include "agitext/messages.h"
#include "agitext/run.h"
#include "agitools/code_page_name.h"
#include "agitools/standard_questions.h"

namespace agitext {

namespace {

int usage() {
    std::fputs(text::kUsage, stderr);
    return 1;
}

}  // namespace

std::optional<int> parse_options(const std::vector<std::string>& args, Settings& settings) {
    if (std::optional<int> status =
            agitools::answer_standard_question(args, "agitext", text::kUsage)) {
        return *status;
    }
    if (args.empty()) return usage();
    if (args[0] == "export") {
        settings.direction = Direction::export_texts;
    } else if (args[0] == "import") {
        settings.direction = Direction::import_texts;
    } else {
        std::fprintf(stderr, text::kUnknownOption, args[0].c_str());
        return usage();
    }
    const bool exporting = settings.direction == Direction::export_texts;
    bool catalogue_given = false;
    // A repeated option overrides the earlier one: "--charset 850 --charset 437" leaves 437.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--charset" || arg == "-o") {
            if (i + 1 == args.size()) {
                std::fprintf(stderr, text::kMissingArgument, arg.c_str());
                return usage();
            }
            // The next argument is taken as the value whatever it looks like, so "export -o
            // --dry-run" names an output file "--dry-run". The increment keeps the loop from
            // reading it again as an option.
            const std::string& value = args[++i];
            if (arg == "-o") {
                if (!exporting) {
                    std::fprintf(stderr, text::kWrongDirection, arg.c_str());
                    return usage();
                }
                settings.output = value;
                continue;
            }
            // Checks only the form of the value; run_agitext later finds out whether the page can
            // be loaded.
            const std::optional<unsigned> number = agitools::code_page_number(value);
            if (!number) {
                std::fprintf(stderr, text::kUnknownCodePage, value.c_str());
                return 1;
            }
            settings.code_page = *number;
        } else if (arg == "--dry-run") {
            if (exporting) {
                std::fprintf(stderr, text::kWrongDirection, arg.c_str());
                return usage();
            }
            settings.dry_run = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, text::kUnknownOption, arg.c_str());
            return usage();
        } else if (!exporting && !catalogue_given) {
            settings.catalogue = arg;
            catalogue_given = true;
        } else {
            std::fprintf(stderr, text::kExtraArgument, arg.c_str());
            return usage();
        }
    }
    // Checked only after the loop, because FILE may stand before or after the options.
    if (!exporting && !catalogue_given) {
        std::fputs(text::kNoCatalogue, stderr);
        return usage();
    }
    return std::nullopt;
}

}  // namespace agitext
