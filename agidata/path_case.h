#pragma once

#include <string>

namespace agidata {

// Game files copied from old disks are often lower-case on case-sensitive file systems. Returns
// `path` itself when it exists under that exact name; otherwise each component that does not
// exist exactly is matched case-insensitively (ASCII letters) within its folder, preferring an
// exact match and, among several matches, the name that sorts first bytewise. When some
// component matches nothing, `path` is returned unchanged so that opening it fails as usual.
std::string resolve_path_case(const std::string& path);

}  // namespace agidata
