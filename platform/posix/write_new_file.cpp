/*
 * Creates a file that must not exist yet and writes the parts into it in order, keeping the first
 * error met.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/write_replacing.h"

namespace platform {

int write_new_file(const std::string& path, ByteParts parts) {
    // O_EXCL also refuses a symbolic link of that name, so nothing is written through one.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    int error = 0;
    for (std::span<const std::uint8_t> part : parts) {
        std::size_t done = 0;
        while (error == 0 && done < part.size()) {
            const ssize_t n = write(fd, part.data() + done, part.size() - done);
            // A write interrupted by a signal is tried again; one that took fewer bytes than asked
            // goes on from `done`.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // A write of 0 bytes sets no errno, and an error of 0 would read as success.
                error = n < 0 ? errno : EIO;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    if (close(fd) != 0 && error == 0) error = errno;
    // Reached only after O_EXCL let this call create the file, so a file that stood there before
    // is not removed.
    if (error != 0) unlink(path.c_str());
    return error;
}

}  // namespace platform
