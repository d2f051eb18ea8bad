/*
 * Turns the argument list into Settings, or ends the run early with an exit status. parse_options
 * lets the shared standard questions answer first, then matches the first argument against the
 * command table, then walks the remaining arguments as options, option values or inputs. The two
 * small tables of rules, takes and takes_value, decide which options a command accepts and which
 * consume the next argument. Checks that depend on the number of inputs come last, because options
 * and inputs may be mixed in any order.
 */
#include <array>
#include <cstdio>
#include <string_view>

#include "agilogic/messages.h"
#include "agilogic/run.h"
#include "agilogic/spelling.h"
#include "agitools/standard_questions.h"
#include "platform/documentation.h"

namespace agilogic {

namespace {

// Goes to standard error with status 1, as every refused command line ends here; help writes the
// same text to standard output with status 0.
int usage() {
    std::fputs(text::kUsage, stderr);
    return 1;
}

int help() {
    std::fputs(text::kUsage, stdout);
    std::fputs(platform::documentation_line("agilogic").c_str(), stdout);
    return 0;
}

struct CommandName {
    std::string_view name;
    Command command;
};
constexpr CommandName kCommands[] = {
    {"decompile", Command::decompile},
    {"compile", Command::compile},
    {"check", Command::check},
    {"help", Command::help},
};

std::optional<int> unknown_command(const std::string& given) {
    // A lone "-" is too short to count as an option, so it is reported as an unknown command.
    if (given.size() > 1 && given[0] == '-') {
        std::fprintf(stderr, text::kUnknownOption, given.c_str());
        return usage();
    }
    std::array<std::string_view, std::size(kCommands)> names;
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kCommands[i].name;
    if (const std::optional<std::string_view> near = closest_spelling(given, names)) {
        // The string copy gives printf the terminating null that a string_view does not promise;
        // it lives until the call returns.
        std::fprintf(stderr, text::kUnknownCommandNear, given.c_str(), std::string(*near).c_str());
    } else {
        std::fprintf(stderr, text::kUnknownCommand, given.c_str());
    }
    return usage();
}

// Which command takes which option: the option is refused by the others.
bool takes(Command command, std::string_view option) {
    const bool decompile = command == Command::decompile;
    const bool compiles = command == Command::compile || command == Command::check;
    if (option == "--dialect") return true;
    // Help also passes this test, but parse_options returns for that command before it looks at
    // options.
    if (option == "-o") return command != Command::check;
    if (option == "-Werror") return compiles;
    return decompile && (option == "--names" || option == "--no-names" || option == "--force");
}

bool takes_value(std::string_view option) {
    return option == "--dialect" || option == "-o" || option == "--names";
}

}  // namespace

std::optional<int> parse_options(const std::vector<std::string>& args, Settings& settings) {
    if (std::optional<int> status =
            agitools::answer_standard_question(args, "agilogic", text::kUsage)) {
        return *status;
    }
    if (args.empty()) return usage();
    const CommandName* found = nullptr;
    for (const CommandName& command : kCommands) {
        if (args[0] == command.name) found = &command;
    }
    if (!found) return unknown_command(args[0]);
    settings.command = found->command;
    if (settings.command == Command::help) return help();
    bool options_end = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Empty arguments, one-character arguments and "-" count as inputs, and so does everything
        // after "--", even "--force".
        if (options_end || arg == "-" || arg.size() < 2 || arg[0] != '-') {
            settings.inputs.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_end = true;
            continue;
        }
        if (arg == "--help") return help();
        if (!takes(settings.command, arg)) {
            if (takes(Command::decompile, arg) || takes(Command::compile, arg)) {
                std::fprintf(stderr, text::kNotAnOptionOf, arg.c_str(), args[0].c_str());
            } else {
                std::fprintf(stderr, text::kUnknownOption, arg.c_str());
            }
            return usage();
        }
        if (!takes_value(arg)) {
            if (arg == "--no-names") settings.no_names = true;
            if (arg == "--force") settings.force = true;
            if (arg == "-Werror") settings.warnings_are_errors = true;
            continue;
        }
        if (i + 1 == args.size()) {
            std::fprintf(stderr, text::kMissingArgument, arg.c_str());
            return usage();
        }
        // The value is taken as it stands, even with a leading dash: "-o -" stores "-". Advancing
        // i keeps the loop from reading it again as an input.
        const std::string& value = args[++i];
        if (arg == "-o") {
            settings.output = value;
        } else if (arg == "--names") {
            // Past this branch the option can only be --dialect, the last of the three that
            // takes_value admits.
            settings.names.push_back(value);
        } else if (value == "txt") {
            settings.dialect = Dialect::txt;
        } else if (value == "lgc") {
            settings.dialect = Dialect::lgc;
        } else {
            std::fprintf(stderr, text::kUnknownDialect, value.c_str());
            return usage();
        }
    }
    const bool to_standard_output = settings.output == "-";
    // No inputs means all the defaults, so zero is refused as well as two or more. An output that
    // was not given never equals "-".
    if (to_standard_output && settings.inputs.size() != 1) {
        std::fputs(text::kStandardOutputNeedsOne, stderr);
        return usage();
    }
    if (settings.command == Command::compile && settings.output && settings.inputs.size() != 1) {
        std::fputs(text::kOutputNeedsOneSource, stderr);
        return usage();
    }
    return std::nullopt;
}

}  // namespace agilogic
