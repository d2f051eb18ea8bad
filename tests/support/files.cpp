#include "tests/support/files.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace testsupport {

void write_file(const std::filesystem::path& path, const Bytes& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void write_text(const std::filesystem::path& path, const std::string& text) {
    write_file(path, Bytes(text.begin(), text.end()));
}

Bytes read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, Bytes> read_tree(const std::filesystem::path& root) {
    std::map<std::string, Bytes> tree;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        if (!item.is_regular_file()) continue;
        tree[std::filesystem::relative(item.path(), root).generic_string()] =
            read_file(item.path());
    }
    return tree;
}

int run_command(const std::string& command, std::string* errors) {
    std::string full = errors ? command + " 2>&1 1>/dev/null" : command;
    std::FILE* pipe = popen(full.c_str(), "r");
    if (pipe == nullptr) return -1;
    char chunk[4096];
    std::size_t got;
    std::string captured;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) captured.append(chunk, got);
    int status = pclose(pipe);
    if (errors) *errors = captured;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
