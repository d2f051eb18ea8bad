#include "platform/files.h"
#include "platform/windows/wide_names.h"

namespace platform {

// A path holds its name in UTF-16 here; made from a narrow string, it would be converted from
// the ANSI code page instead of from UTF-8.
std::filesystem::path path_from_utf8(const std::string& name) {
    return std::filesystem::path(wide_name(name));
}

std::string utf8_from_path(const std::filesystem::path& path) {
    return utf8_name(path.native());
}

}  // namespace platform
