#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/files.h"

namespace platform {

// An existing file is overwritten in place and then cut to the new length, rather than
// truncated to nothing first: ext4 and similar file systems write a file that was truncated to
// nothing and rewritten back to disk when it is closed, one file at a time, which made replacing
// an extracted tree several times slower than extracting it afresh. The result is the same file
// with the same permissions, links and ownership as a replacement by truncation.
bool overwrite_file(const std::string& path, std::span<const std::uint8_t> bytes) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        std::perror(path.c_str());
        return false;
    }
    std::size_t done = 0;
    int error = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    struct stat status;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        ftruncate(fd, static_cast<off_t>(done)) != 0 && error == 0) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        errno = error;
        std::perror(path.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
