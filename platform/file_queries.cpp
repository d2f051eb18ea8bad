#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace platform {

namespace fs = std::filesystem;

bool name_exists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path_from_utf8(path), error));
}

bool target_exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path_from_utf8(path), error);
}

bool is_folder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path_from_utf8(path), error);
}

std::optional<std::uintmax_t> file_size(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path_from_utf8(path), error);
    if (error) return std::nullopt;
    return size;
}

std::vector<std::string> folder_entries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(path_from_utf8(folder), error);
         !error && it != fs::directory_iterator(); it.increment(error)) {
        names.push_back(utf8_from_path(it->path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool remove_file(const std::string& path) {
    std::error_code error;
    return fs::remove(path_from_utf8(path), error);
}

}  // namespace platform
