/*
 * Creates or truncates a file for writing bytes without line-end translation.
 */
#include <cstdio>

#include "platform/files.h"
#include "platform/windows/wide_names.h"

namespace platform {

std::FILE* open_for_writing(const std::string& path) {
    return _wfopen(wide_name(path).c_str(), L"wb");
}

}  // namespace platform
