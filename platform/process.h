#pragma once

#include <string>
#include <vector>

// Starting programs, as the tests do with the built tools.
namespace platform {

// Runs `program` with `arguments` (UTF-8 text, each passed as one argument, no shell between)
// in the current folder, with its standard output written to the file `output_path` and its
// standard error to the file `errors_path`. Waits for it and returns its exit status, or -1 when
// it could not be started or did not end by itself.
int run_program(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& output_path, const std::string& errors_path);

// Runs `command` through the system's shell and returns its exit status, or -1 when it could not
// be run or did not end by itself. When `errors` is given, the command's standard error is
// captured into it and its standard output discarded.
int run_shell_command(const std::string& command, std::string* errors);

// The number of the running process.
int current_process_id();

}  // namespace platform
