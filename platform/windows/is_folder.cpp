#include <sys/stat.h>

#include <cstdio>

#include "platform/files.h"

namespace platform {

// The C runtime refuses to open a folder, but a stream of any origin is asked all the same.
bool is_folder(std::FILE* file) {
    struct _stat64 status;
    return _fstat64(_fileno(file), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFDIR;
}

}  // namespace platform
