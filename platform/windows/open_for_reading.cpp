/*
 * Opens a file for reading in binary mode, without line-end translation.
 */
#include <cstdio>

#include "platform/files.h"

namespace platform {

std::FILE* open_for_reading(const std::string& path) {
    return std::fopen(path.c_str(), "rb");
}

}  // namespace platform
