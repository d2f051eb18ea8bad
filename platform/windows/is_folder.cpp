#include <sys/stat.h>

#include <cstdio>

#include "platform/files.h"

namespace platform {

// Windows' C runtime does not open a folder with fopen; a stream is asked all the same.
bool is_folder(std::FILE* file) {
    struct _stat64 status;
    return _fstat64(_fileno(file), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFDIR;
}

}  // namespace platform
