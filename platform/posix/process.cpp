/*
 * Runs other programs and waits for them to end. run_program spawns one directly with its output
 * streams sent to files, while run_shell_command goes through popen and can capture standard
 * error. Both pass the wait status through status_of, so an end by a signal gives -1, as a failed
 * start does.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

extern char** environ;

namespace platform {

namespace {

int status_of(int wait_status) {
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}

}  // namespace

int run_program(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& output_path, const std::string& errors_path) {
    std::vector<char*> argv;
    // argv only points into the caller's strings, which outlive the call; posix_spawn needs the
    // null pointer that ends the list.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int flags = O_WRONLY | O_CREAT | O_TRUNC;
    // The files are opened in the child, so this process keeps its own standard streams.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_path.c_str(), flags, 0666);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors_path.c_str(), flags, 0666);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int wait_status = 0;
    if (waitpid(child, &wait_status, 0) != child) return -1;
    return status_of(wait_status);
}

int run_shell_command(const std::string& command, std::string* errors) {
    // The order counts: standard error joins the pipe first, then standard output alone is moved
    // away. The other way round, both would be discarded.
    std::string full = errors ? command + " 2>&1 1>/dev/null" : command;
    std::FILE* pipe = popen(full.c_str(), "r");
    if (pipe == nullptr) return -1;
    char chunk[4096];
    std::size_t got;
    std::string captured;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) captured.append(chunk, got);
    // The pipe is drained before this even when `errors` is null, so the command does not meet a
    // closed pipe while writing.
    int status = pclose(pipe);
    if (errors) *errors = captured;
    return status == -1 ? -1 : status_of(status);
}

int current_process_id() {
    return static_cast<int>(getpid());
}

}  // namespace platform
