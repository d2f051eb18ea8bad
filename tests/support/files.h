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

// Every regular file below `root`, by its path relative to `root` (with '/' separators).
std::map<std::string, Bytes> read_tree(const std::filesystem::path& root);

// Runs `command` through the shell; returns its exit status, with standard error captured into
// `errors` when given (standard output is left alone).
int run_command(const std::string& command, std::string* errors = nullptr);

}  // namespace testsupport
