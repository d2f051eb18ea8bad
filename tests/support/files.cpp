#include "tests/support/files.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/text_files.h"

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
        // The key in UTF-8 with '/' between the parts, on every system.
        std::string key;
        for (const std::filesystem::path& part : std::filesystem::relative(item.path(), root)) {
            if (!key.empty()) key += '/';
            key += platform::utf8_from_path(part);
        }
        tree[key] = read_file(item.path());
    }
    return tree;
}

std::string with_system_line_ends(const std::string& lines) {
    std::string text;
    for (char c : lines) {
        if (c == '\n') {
            text += platform::text_line_end();
        } else {
            text += c;
        }
    }
    return text;
}

int run_command(const std::string& command, std::string* errors) {
    return platform::run_shell_command(command, errors);
}

ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments) {
    // The streams go to files beside the work folders, so that the tree a tool writes into the
    // current folder holds nothing else.
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() /
        ("agitools-" + std::to_string(platform::current_process_id()));
    const std::filesystem::path output_path = base.string() + "-stdout";
    const std::filesystem::path errors_path = base.string() + "-stderr";
    ProgramRun run;
    // Under Wine, a program once came back with -1 having written nothing, and the same test
    // passed on every later run: a second try keeps such a one-off from failing a test, and
    // what the first try left is printed for the test's log. A program that cannot start, or
    // that crashes, fails both tries.
    for (int attempt = 0; attempt < 2; ++attempt) {
        run.status =
            platform::run_program(program, arguments, output_path.string(), errors_path.string());
        const Bytes output = read_file(output_path);
        const Bytes errors = read_file(errors_path);
        run.output.assign(output.begin(), output.end());
        run.errors.assign(errors.begin(), errors.end());
        if (run.status != -1) break;
        std::cerr << "run_program: " << program << " ended with -1, standard error: \""
                  << run.errors << "\"\n";
    }
    std::error_code ignored;
    std::filesystem::remove(output_path, ignored);
    std::filesystem::remove(errors_path, ignored);
    return run;
}

}  // namespace testsupport
