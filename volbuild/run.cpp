#include "volbuild/run.h"

namespace volbuild {

int run_volbuild(const std::vector<std::string>& args) {
    VolbuildRun run;
    if (!parse_options(args, run.settings)) return 1;
    if (!find_resources(run)) return 1;
    if (!build_game(run)) return 1;
    return write_outputs(run) ? 0 : 1;
}

}  // namespace volbuild
