#include "platform/files.h"

namespace platform {

// The system takes names as bytes, which are UTF-8 as they stand.
std::filesystem::path path_from_utf8(const std::string& name) {
    return std::filesystem::path(name);
}

std::string utf8_from_path(const std::filesystem::path& path) {
    return path.native();
}

}  // namespace platform
