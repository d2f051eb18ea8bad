#include "agilogic/run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "agilogic/messages.h"
#include "platform/text_files.h"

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

bool write_standard_output(std::span<const std::uint8_t> bytes) {
    platform::binary_standard_output();
    if ((!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, text::kStandardOutputError, std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace agilogic
