/*
 * Replaces a file's contents directly and prints the reason to standard error on failure.
 */
#include <cerrno>
#include <cstdio>

#include "platform/files.h"

namespace platform {

bool overwrite_file(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::FILE* file = open_for_writing(path);
    if (file == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved because fclose may change errno. fclose also flushes buffered bytes, so its result can
    // reveal a failed write.
    int write_error = errno;
    bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        if (!written) errno = write_error;
        std::perror(path.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
