#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace agidata {

enum class LoadStatus {
    Ok,
    OpenFailed,  // the file could not be opened; `error` holds errno
    ReadFailed,  // it opened but could not be read whole (a folder, a read error); `error` holds
                 // errno
    NoMemory,    // its bytes could not be allocated
};

struct LoadedFile {
    LoadStatus status = LoadStatus::OpenFailed;
    int error = 0;
    std::vector<std::uint8_t> bytes;
};

// Opens `path` for binary reading, takes its length from a seek to its end and reads it whole
// in one call.
LoadedFile load_whole_file(const std::string& path);

// Writes "<name>: <system text for error>\n" to standard error, as perror does for `error`.
void report_error(const std::string& name, int error);

}  // namespace agidata
