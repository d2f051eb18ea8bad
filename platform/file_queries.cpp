/*
 * Answers questions about names on disk through std::filesystem, using the overloads that take an
 * error_code, so a failed query comes back as false or nothing instead of an exception. Both
 * folder listings read through list_folder: folder_entries drops its error and keeps the names
 * read so far, while readable_folder_entries drops the names and passes the error on in errno.
 */
#include <algorithm>
#include <cerrno>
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
    // On an error `size` holds the largest uintmax_t, not a length.
    if (error) return std::nullopt;
    return size;
}

namespace {

// The names read before any error, sorted, and the error (0 when the folder was read whole).
std::vector<std::string> list_folder(const std::string& folder, std::error_code& error) {
    std::vector<std::string> names;
    // Stepping with increment(error) rather than ++, which would throw; an error ends the loop
    // with the earlier names kept.
    for (fs::directory_iterator it(path_from_utf8(folder), error);
         !error && it != fs::directory_iterator(); it.increment(error)) {
        names.push_back(utf8_from_path(it->path().filename()));
    }
    // A directory_iterator gives its entries in no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<std::string> folder_entries(const std::string& folder) {
    std::error_code error;
    return list_folder(folder, error);
}

std::optional<std::vector<std::string>> readable_folder_entries(const std::string& folder) {
    std::error_code error;
    std::vector<std::string> names = list_folder(folder, error);
    if (error) {
        errno = error.value();
        return std::nullopt;
    }
    return names;
}

bool remove_file(const std::string& path) {
    std::error_code error;
    if (fs::remove(path_from_utf8(path), error)) return true;
    // remove gives false without an error when nothing had that name, so ENOENT is supplied.
    errno = error ? error.value() : ENOENT;
    return false;
}

}  // namespace platform
