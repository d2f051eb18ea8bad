#include <filesystem>

#include "platform/files.h"

namespace platform {

bool replace_file(const std::string& from, const std::string& to, std::error_code& error) {
    // std::filesystem::rename replaces an existing target on every system the tools build for
    // (on Windows through MoveFileExW with its replace flag), unlike std::rename there.
    std::filesystem::rename(path_from_utf8(from), path_from_utf8(to), error);
    return !error;
}

}  // namespace platform
