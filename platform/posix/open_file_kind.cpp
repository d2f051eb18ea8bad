/*
 * Tells the kind and length of an open file through fstat on its descriptor, without looking up a
 * name again.
 */
#include <sys/stat.h>

#include <cstdio>

#include "platform/files.h"

namespace platform {

bool is_folder(std::FILE* file) {
    struct stat status;
    return fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode);
}

std::optional<std::uint64_t> regular_file_length(std::FILE* file) {
    struct stat status;
    // st_size is a length of contents only here.
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

}  // namespace platform
