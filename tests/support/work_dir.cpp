/*
 * Moves the whole process into its own temporary folder and back, so nested objects must end in
 * reverse order.
 */
#include "tests/support/work_dir.h"

#include <atomic>
#include <string>
#include <system_error>

#include "platform/process.h"

namespace testsupport {

WorkDir::WorkDir() {
    static std::atomic<unsigned> counter{0};
    previous = std::filesystem::current_path();
    path = std::filesystem::temp_directory_path() /
           ("agitools-" + std::to_string(platform::current_process_id()) + "-" +
            std::to_string(counter++));
    // Clears what an earlier process with the same id may have left.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    std::filesystem::current_path(path);
}

WorkDir::~WorkDir() {
    std::error_code error;
    // Leaves the folder before removing it; error codes keep the destructor from throwing.
    std::filesystem::current_path(previous, error);
    std::filesystem::remove_all(path, error);
}

}  // namespace testsupport
