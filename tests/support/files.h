#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

void write_file(const std::filesystem::path& path, const Bytes& bytes);
void write_text(const std::filesystem::path& path, const std::string& text);
Bytes read_file(const std::filesystem::path& path);

// Every regular file below `root`, by its path relative to `root` (UTF-8, '/' separators).
// Paths given to these functions with a name outside ASCII are made with
// platform::path_from_utf8.
std::map<std::string, Bytes> read_tree(const std::filesystem::path& root);

// `lines` as a program writes them to a text stream on this system (a listing, its standard
// output or error): each '\n' becomes the system's text line end (CR LF on Windows).
std::string with_system_line_ends(const std::string& lines);

// Runs `command` through the shell; returns its exit status, with standard error captured into
// `errors` when given (standard output is then discarded).
int run_command(const std::string& command, std::string* errors = nullptr);

// What a program run by run_program did: its exit status (-1 when it could not be started or did
// not end by itself) and what it wrote to its standard output and error.
struct ProgramRun {
    int status = -1;
    std::string output;
    std::string errors;
};

// Runs `program` with `arguments` (UTF-8, each one argument, no shell between) in the current
// folder and waits for it. Works alike on every system the tools build for.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace testsupport
