#include "agidata/path_case.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/files.h"

namespace agidata {

namespace {

namespace fs = std::filesystem;

char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_ignoring_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

// The entry of `folder` whose name equals `name` ignoring case, first bytewise among several.
std::optional<std::string> match_in_folder(const fs::path& folder, const std::string& name) {
    std::error_code error;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error);
    if (error) return std::nullopt;
    std::optional<std::string> best;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) break;
        std::string candidate = it->path().filename().string();
        if (equal_ignoring_case(candidate, name) && (!best || candidate < *best)) best = candidate;
    }
    return best;
}

}  // namespace

std::string resolve_path_case(const std::string& path) {
    if (path.empty() || platform::name_exists(path)) return path;

    fs::path resolved;
    for (const fs::path& part : fs::path(path)) {
        std::string name = part.string();
        if (part.has_root_directory() || part.has_root_name() || name.empty() || name == "." ||
            name == "..") {
            resolved /= part;
            continue;
        }
        fs::path exact = resolved / part;
        if (platform::name_exists(exact)) {
            resolved = exact;
            continue;
        }
        std::optional<std::string> match = match_in_folder(resolved, name);
        if (!match) return path;
        resolved /= *match;
    }
    return resolved.string();
}

}  // namespace agidata
