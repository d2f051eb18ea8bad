/*
 * Loads files for reading in three ways: copied whole into a vector, viewed through a mapping with
 * a copy as the fallback, or read only as far as a caller's buffer reaches. The first two share
 * open_file and read_whole, which hand on a status: it moves from OpenFailed to ReadFailed once
 * the file is open, and to Ok only when the bytes are there. Failures come back as errno values.
 */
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

// A stdio call may fail without setting errno; the fallback keeps such a failure from reporting 0.
// Callers clear errno first, or an older error would be returned.
int error_or(int fallback) {
    return errno != 0 ? errno : fallback;
}

using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

OpenFile open_file(const std::string& path, LoadStatus& status, int& error) {
    errno = 0;
    OpenFile file(platform::open_for_reading(path));
    if (!file) {
        error = error_or(ENOENT);
        return file;
    }
    // From here a plain return means a failed read: read_whole changes the status only for Ok and
    // NoMemory.
    status = LoadStatus::ReadFailed;
    return file;
}

// Reads the whole of `file`, just opened.
void read_whole(std::FILE* file, LoadedFile& result) {
    // The bytes go straight into the vector, through no buffer of the stream's own.
    std::setvbuf(file, nullptr, _IONBF, 0);
    // A regular file tells its length; anything else has it sought. A folder opens for reading
    // on POSIX: it is reported as one before its meaningless length is sought.
    std::optional<std::uint64_t> length = platform::regular_file_length(file);
    if (!length) {
        if (platform::is_folder(file)) {
            result.error = EISDIR;
            return;
        }
        errno = 0;
        if (std::fseek(file, 0, SEEK_END) != 0) {
            result.error = error_or(EIO);
            return;
        }
        const long end = std::ftell(file);
        if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
            result.error = error_or(EIO);
            return;
        }
        length = static_cast<std::uint64_t>(end);
    }
    try {
        result.bytes.resize(static_cast<std::size_t>(*length));
    } catch (const std::bad_alloc&) {
        result.status = LoadStatus::NoMemory;
        return;
    }
    errno = 0;
    std::size_t got = std::fread(result.bytes.data(), 1, result.bytes.size(), file);
    // A file that shrank after its length was taken gives a short count and fails here; an empty
    // one asks for 0 bytes, gets 0 and passes.
    if (got != result.bytes.size() || std::ferror(file)) {
        result.error = error_or(EIO);
        result.bytes.clear();
        return;
    }
    result.status = LoadStatus::Ok;
}

}  // namespace

LoadedFile load_whole_file(const std::string& path) {
    LoadedFile result;
    if (const OpenFile file = open_file(path, result.status, result.error)) {
        read_whole(file.get(), result);
    }
    return result;
}

void view_whole_file(const std::string& path, FileView& view) {
    const OpenFile file = open_file(path, view.status, view.error);
    if (!file) return;
    if (const std::optional<std::uint64_t> length = platform::regular_file_length(file.get())) {
        if (platform::map_for_reading(file.get(), *length, view.mapping)) {
            view.status = LoadStatus::Ok;
            return;
        }
    }
    LoadedFile loaded;
    // Carries over ReadFailed from open_file; a fresh LoadedFile says OpenFailed, which a failed
    // read would leave in place.
    loaded.status = view.status;
    read_whole(file.get(), loaded);
    view.status = loaded.status;
    view.error = loaded.error;
    view.copy = std::move(loaded.bytes);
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
    // A short count is no failure: a 10-byte file read into a 64-byte buffer gives 10.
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
