#include "converter/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <utility>

#include "platform/files.h"

namespace converter {

namespace {

// Reports the current errno for `path`, with a generic I/O error when the library set none.
LoadStatus report_read_failure(const std::string& path) {
    if (errno == 0) {
        errno = EIO;
    }
    std::perror(path.c_str());
    return LoadStatus::ReadFailed;
}

}  // namespace

LoadStatus load_whole_file(const std::string& path, WholeFile& file) {
    std::FILE* stream = platform::open_for_reading(path);
    if (stream == nullptr) {
        std::perror(path.c_str());
        return LoadStatus::OpenFailed;
    }
    // A folder opens for reading on POSIX; it is reported as one before its meaningless length
    // is sought (the seek fails with EINVAL on tmpfs).
    if (platform::is_folder(stream)) {
        errno = EISDIR;
        LoadStatus status = report_read_failure(path);
        std::fclose(stream);
        return status;
    }
    errno = 0;
    if (std::fseek(stream, 0, SEEK_END) != 0) {
        LoadStatus status = report_read_failure(path);
        std::fclose(stream);
        return status;
    }
    const long end = std::ftell(stream);
    if (end < 0 || std::fseek(stream, 0, SEEK_SET) != 0) {
        LoadStatus status = report_read_failure(path);
        std::fclose(stream);
        return status;
    }
    const std::size_t size = static_cast<std::size_t>(end);
    std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[size == 0 ? 1 : size]);
    if (!bytes) {
        std::fclose(stream);
        return LoadStatus::AllocationFailed;
    }
    errno = 0;
    if (size > 0 && std::fread(bytes.get(), 1, size, stream) != size) {
        LoadStatus status = report_read_failure(path);
        std::fclose(stream);
        return status;
    }
    std::fclose(stream);
    file.bytes = std::move(bytes);
    file.size = size;
    return LoadStatus::Ok;
}

}  // namespace converter
