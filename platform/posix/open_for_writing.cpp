/*
 * Opens a file for writing, the name's bytes passed to fopen unchanged.
 */
#include <cstdio>

#include "platform/files.h"

namespace platform {

std::FILE* open_for_writing(const std::string& path) {
    return std::fopen(path.c_str(), "wb");
}

}  // namespace platform
