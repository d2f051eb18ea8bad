/*
 * Finds the on-disk spelling of a path one component at a time. resolve_path_case keeps a
 * component that exists as written and otherwise asks match_in_folder for one differing only in
 * ASCII case, so each lookup runs in a folder whose spelling is already settled.
 */
#include "agidata/path_case.h"

#include <filesystem>
#include <optional>

#include "platform/files.h"

namespace agidata {

namespace {

namespace fs = std::filesystem;

// Bytes of non-ASCII UTF-8 characters are 0x80 or above and pass through unchanged.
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
    // The first component of a relative path has no folder yet, so the current one is listed.
    const std::string where = folder.empty() ? "." : platform::utf8_from_path(folder);
    for (const std::string& candidate : platform::folder_entries(where)) {
        if (equal_ignoring_case(candidate, name)) return candidate;
    }
    return std::nullopt;
}

}  // namespace

std::string resolve_path_case(const std::string& path) {
    if (path.empty() || platform::name_exists(path)) return path;

    // The parts are split and joined as std::filesystem does, from and back to UTF-8.
    fs::path resolved;
    for (const fs::path& part : platform::path_from_utf8(path)) {
        std::string name = platform::utf8_from_path(part);
        // Roots, dot parts and the empty part left by a trailing slash have no spelling to look
        // up.
        if (part.has_root_directory() || part.has_root_name() || name.empty() || name == "." ||
            name == "..") {
            resolved /= part;
            continue;
        }
        fs::path exact = resolved / part;
        if (platform::name_exists(platform::utf8_from_path(exact))) {
            resolved = exact;
            continue;
        }
        std::optional<std::string> match = match_in_folder(resolved, name);
        if (!match) return path;
        resolved /= platform::path_from_utf8(*match);
    }
    return platform::utf8_from_path(resolved);
}

}  // namespace agidata
