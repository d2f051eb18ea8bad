#include "volbuild/run.h"

#include <cstdio>

#include "agitools/version.h"
#include "volbuild/messages.h"

namespace volbuild {

int run_volbuild(const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "--help") {
        std::fputs(text::kUsage, stdout);
        std::fputs(text::kManualPage, stdout);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::printf(text::kVersionLine, agitools::version);
        return 0;
    }
    VolbuildRun run;
    if (!parse_options(args, run.settings)) return 1;
    if (!find_resources(run)) return 1;
    if (!build_game(run)) return 1;
    return write_outputs(run) ? 0 : 1;
}

}  // namespace volbuild
