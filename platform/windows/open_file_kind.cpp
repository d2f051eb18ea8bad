#include <sys/stat.h>

#include <cstdio>

#include "platform/files.h"

namespace platform {

// Windows' C runtime does not open a folder with fopen; a stream is asked all the same.
bool is_folder(std::FILE* file) {
    struct _stat64 status;
    return _fstat64(_fileno(file), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFDIR;
}

std::optional<std::uint64_t> regular_file_length(std::FILE* file) {
    struct _stat64 status;
    if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

}  // namespace platform
