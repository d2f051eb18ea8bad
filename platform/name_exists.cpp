/*
 * Tells whether a name is taken, looking at a link itself, not its target.
 */
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace platform {

bool name_exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace platform
