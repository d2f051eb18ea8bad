#include "extractor/output_files.h"

#include <cerrno>
#include <cstdio>

#if defined(_WIN32)
#include <direct.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace extractor {

void make_folder(const std::string& path) {
#if defined(_WIN32)
    (void)_mkdir(path.c_str());
#else
    (void)mkdir(path.c_str(), 0777);
#endif
}

#if defined(_WIN32)

bool write_output_file(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int write_error = errno;
    bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        if (!written) errno = write_error;
        std::perror(path.c_str());
        return false;
    }
    return true;
}

#else

// An existing file is overwritten in place and then cut to the new length, rather than
// truncated to nothing first: ext4 and similar file systems write a file that was truncated to
// nothing and rewritten back to disk when it is closed, one file at a time, which made replacing
// an extracted tree several times slower than extracting it afresh. The result is the same file
// with the same permissions, links and ownership as a replacement by truncation.
bool write_output_file(const std::string& path, std::span<const std::uint8_t> bytes) {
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

#endif

}  // namespace extractor
