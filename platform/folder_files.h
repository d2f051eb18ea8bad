#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The names (UTF-8) of everything in `folder`: files, folders and links, without "." and "..",
// in the order the system gives them. Nothing, with errno set, when the folder cannot be read.
std::optional<std::vector<std::string>> folder_entries(const std::string& folder);

// Removes the file `path`. Returns 0 or the error number.
int remove_file(const std::string& path);

}  // namespace platform
