#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/map_file.h"

namespace agidata {

enum class LoadStatus {
    Ok,
    OpenFailed,  // the file could not be opened; `error` holds errno
    ReadFailed,  // it opened but could not be read whole (a folder: EISDIR, a read error);
                 // `error` holds errno
    NoMemory,    // its bytes could not be allocated
};

struct LoadedFile {
    LoadStatus status = LoadStatus::OpenFailed;
    int error = 0;
    std::vector<std::uint8_t> bytes;
};

// Opens `path` for binary reading, takes its length (a regular file's from the file system,
// anything else's from a seek to its end) and reads it whole in one call.
LoadedFile load_whole_file(const std::string& path);

// A whole file's bytes for reading: mapped in place where the system can (a regular file that is
// not empty), which for a large file touches far fewer fresh pages than a copy; read as
// load_whole_file reads them otherwise. It owns its mapping, and so is neither copied nor moved.
struct FileView {
    LoadStatus status = LoadStatus::OpenFailed;
    int error = 0;
    platform::FileMapping mapping;
    std::vector<std::uint8_t> copy;

    FileView() = default;
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;
    ~FileView() { platform::unmap(mapping); }
    std::span<const std::uint8_t> bytes() const {
        return mapping.data != nullptr ? platform::mapped_bytes(mapping)
                                       : std::span<const std::uint8_t>(copy);
    }
};

void view_whole_file(const std::string& path, FileView& view);

// Reads `path` from its start into `buffer`, at most buffer.size() bytes: for reading many files
// into one buffer when no more than a known length is wanted (a longer file fills the buffer
// whole). Gives the count read, or nothing with `error` set to errno when the file cannot be
// opened or read (a folder fails with EISDIR).
std::optional<std::size_t> load_file_start(const std::string& path, std::span<std::uint8_t> buffer,
                                           int& error);

// Writes "<name>: <system text for error>\n" to standard error, as perror does for `error`.
void report_error(const std::string& name, int error);

}  // namespace agidata
