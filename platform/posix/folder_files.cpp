/*
 * Lists a folder and removes a file with plain POSIX calls.
 */
#include "platform/folder_files.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

std::optional<std::vector<std::string>> folder_entries(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return std::nullopt;
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error; only errno, cleared beforehand, tells
    // them apart.
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    // Saved because closedir may change errno.
    const int error = errno;
    closedir(dir);
    if (error != 0) {
        errno = error;
        return std::nullopt;
    }
    return names;
}

int remove_file(const std::string& path) {
    return unlink(path.c_str()) == 0 ? 0 : errno;
}

}  // namespace platform
