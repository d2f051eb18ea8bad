/*
 * Runs the steps in order over one VolbuildRun, each using what earlier ones stored there; the
 * first failure ends with status 1.
 */
#include "volbuild/run.h"

#include <cstdio>
#include <optional>

#include "agitools/standard_questions.h"
#include "volbuild/messages.h"

namespace volbuild {

int run_volbuild(const std::vector<std::string>& args) {
    if (std::optional<int> status =
            agitools::answer_standard_question(args, "volbuild", text::kUsage)) {
        return *status;
    }
    VolbuildRun run;
    if (!parse_options(args, run.settings)) return 1;
    if (!find_resources(run)) return 1;
    if (!build_game(run)) return 1;
    // Nothing is written before this step, so earlier failures leave existing game files alone.
    return write_outputs(run) ? 0 : 1;
}

}  // namespace volbuild
