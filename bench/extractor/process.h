#pragma once

#include <string>
#include <vector>

namespace bench {

// Runs the program `arguments[0]` (a path) with its arguments, standard output written to the
// file `output_path` (created or replaced), and waits for it. Returns its exit status, or -1
// when it could not be started or did not exit normally.
int run_process(const std::vector<std::string>& arguments,
                const std::string& output_path = "/dev/null");

// The processor time, user and system, that the processes this one waited for have taken so
// far, in seconds: on a busy machine the wall time also holds the waits for a processor.
double children_cpu_seconds();

}  // namespace bench
