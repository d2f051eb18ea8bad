#include "agilogic/run.h"

#include <cstdio>

#include "agilogic/messages.h"

namespace agilogic {

int run_agilogic(const std::vector<std::string>& args) {
    Settings settings;
    if (std::optional<int> status = parse_options(args, settings)) return *status;
    LogicGameRead read = load_logic_game(".");
    // A game file that cannot be read leaves its names out: decompiling then writes numbers,
    // and compiling names the words or items it cannot find.
    for (const std::string& error : read.errors) {
        std::fprintf(stderr, text::kGameFileError, error.c_str());
    }
    return settings.command == Command::decompile ? run_decompile(settings, read.game)
                                                  : run_compile(settings, read.game);
}

}  // namespace agilogic
