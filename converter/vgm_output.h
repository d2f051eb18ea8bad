#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

namespace converter {

// Writes `parts`, one after the other, as the file `path`. A regular file there, or the one a
// symbolic link named `path` leads to, is replaced only once the new file was written whole and
// closed: the bytes go to a temporary file in the same folder, which is then renamed over it,
// so a full disk or a killed process leaves the old file as it was. Anything else of that name
// (a device such as /dev/null, a FIFO, a folder) is opened and written as it stands. A failure
// is reported with the name and the system's text, and the temporary file is removed. Returns
// the exit status.
int write_vgm_file(const std::string& path,
                   std::initializer_list<std::span<const std::uint8_t>> parts);

}  // namespace converter
