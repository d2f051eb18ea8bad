/*
 * Asks fstat about an open file; a failed fstat gives false.
 */
#include <sys/stat.h>

#include <cstdio>

#include "platform/files.h"

namespace platform {

bool is_folder(std::FILE* file) {
    struct stat status;
    return fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace platform
