#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <system_error>

namespace platform {

using ByteParts = std::initializer_list<std::span<const std::uint8_t>>;

// Writes `parts`, one after the other, as the file `path`. A regular file there, or the one a
// symbolic link named `path` leads to, is replaced only once the new file was written whole and
// closed: the bytes go to a new file under a temporary name in the same folder, which is then
// renamed over it, so a full disk or a killed process leaves the old file as it was. The
// replaced file's permissions carry over. Anything else of that name (a device such as
// /dev/null, a FIFO, a folder) is opened and written as it stands. On failure `error` is set,
// the temporary file is removed, and the result is false.
bool write_replacing(const std::string& path, ByteParts parts, std::error_code& error);

inline bool write_replacing(const std::string& path, std::span<const std::uint8_t> bytes,
                            std::error_code& error) {
    return write_replacing(path, {bytes}, error);
}

// Where a write to `path` goes: the name of the file to replace (`path`, or the file its
// symbolic links lead to; a link to nothing leads to the name it holds), and whether what
// stands there is to be written into rather than replaced (a device, a FIFO, a folder:
// anything there that is not a regular file).
struct WriteTarget {
    std::string name;
    bool in_place = false;
    bool exists = false;  // a regular file is there, whose permissions the new one takes
};
WriteTarget write_target(const std::string& path);

// Gives the file `name` the permissions of the file `like`, as far as the system allows.
void copy_permissions(const std::string& like, const std::string& name);

// Creates `path` as a new file, failing with EEXIST when anything of that name is there (a
// link to nothing included), writes `parts` to it in order and closes it. A file that was
// created but could not be written whole is removed. Returns 0 or the error number.
int write_new_file(const std::string& path, ByteParts parts);

// Opens what stands at `path` (a device, a FIFO, a file) for writing, truncating a file, and
// writes `parts` to it. Returns 0 or the error number.
int write_in_place(const std::string& path, ByteParts parts);

}  // namespace platform
