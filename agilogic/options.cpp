#include <cstdio>

#include "agilogic/messages.h"
#include "agilogic/run.h"
#include "agitools/standard_questions.h"

namespace agilogic {

namespace {

int usage() {
    std::fputs(text::kUsage, stderr);
    return 1;
}

}  // namespace

std::optional<int> parse_options(const std::vector<std::string>& args, Settings& settings) {
    if (std::optional<int> status =
            agitools::answer_standard_question(args, "agilogic", text::kUsage)) {
        return *status;
    }
    if (args.empty()) return usage();
    if (args[0] == "decompile") {
        settings.command = Command::decompile;
    } else if (args[0] == "compile") {
        settings.command = Command::compile;
    } else {
        std::fprintf(stderr, text::kUnknownOption, args[0].c_str());
        return usage();
    }
    bool options_end = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!options_end && (arg == "--dialect" || arg == "-o")) {
            if (i + 1 == args.size()) {
                std::fprintf(stderr, text::kMissingArgument, arg.c_str());
                return usage();
            }
            const std::string& value = args[++i];
            if (arg == "-o") {
                settings.output = value;
            } else if (value == "txt") {
                settings.dialect = Dialect::txt;
            } else if (value == "lgc") {
                settings.dialect = Dialect::lgc;
            } else {
                std::fprintf(stderr, text::kUnknownDialect, value.c_str());
                return usage();
            }
        } else if (!options_end && arg == "--") {
            options_end = true;
        } else if (!options_end && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, text::kUnknownOption, arg.c_str());
            return usage();
        } else {
            settings.inputs.push_back(arg);
        }
    }
    if (settings.command == Command::compile && settings.output && settings.inputs.size() != 1) {
        std::fputs(text::kOutputNeedsOneSource, stderr);
        return usage();
    }
    return std::nullopt;
}

}  // namespace agilogic
