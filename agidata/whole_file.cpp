#include "agidata/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>

#include "platform/files.h"

namespace agidata {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

int error_or(int fallback) {
    return errno != 0 ? errno : fallback;
}

}  // namespace

LoadedFile load_whole_file(const std::string& path) {
    LoadedFile result;
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(platform::open_for_reading(path));
    if (!file) {
        result.error = error_or(ENOENT);
        return result;
    }
    result.status = LoadStatus::ReadFailed;
    // The bytes go straight into the vector, through no buffer of the stream's own.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    // A regular file tells its length; anything else has it sought. A folder opens for reading
    // on POSIX: it is reported as one before its meaningless length is sought.
    std::optional<std::uint64_t> length = platform::regular_file_length(file.get());
    if (!length) {
        if (platform::is_folder(file.get())) {
            result.error = EISDIR;
            return result;
        }
        errno = 0;
        if (std::fseek(file.get(), 0, SEEK_END) != 0) {
            result.error = error_or(EIO);
            return result;
        }
        const long end = std::ftell(file.get());
        if (end < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
            result.error = error_or(EIO);
            return result;
        }
        length = static_cast<std::uint64_t>(end);
    }
    try {
        result.bytes.resize(static_cast<std::size_t>(*length));
    } catch (const std::bad_alloc&) {
        result.status = LoadStatus::NoMemory;
        return result;
    }
    errno = 0;
    std::size_t got = std::fread(result.bytes.data(), 1, result.bytes.size(), file.get());
    if (got != result.bytes.size() || std::ferror(file.get())) {
        result.error = error_or(EIO);
        result.bytes.clear();
        return result;
    }
    result.status = LoadStatus::Ok;
    return result;
}

std::optional<std::size_t> load_file_start(const std::string& path, std::span<std::uint8_t> buffer,
                                           int& error) {
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(platform::open_for_reading(path));
    if (!file) {
        error = error_or(ENOENT);
        return std::nullopt;
    }
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    if (platform::is_folder(file.get())) {
        error = EISDIR;
        return std::nullopt;
    }
    errno = 0;
    std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
    if (std::ferror(file.get())) {
        error = error_or(EIO);
        return std::nullopt;
    }
    return got;
}

void report_error(const std::string& name, int error) {
    errno = error;
    std::perror(name.c_str());
}

}  // namespace agidata
