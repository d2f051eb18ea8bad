/*
 * Creates a file that must not exist yet, writes the parts in order and removes the file again if
 * a write or the close fails.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "platform/windows/wide_names.h"
#include "platform/write_replacing.h"

namespace platform {

int write_new_file(const std::string& path, ByteParts parts) {
    const std::wstring name = wide_name(path);
    const int fd =
        _wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    // _O_EXCL makes an existing name fail here with EEXIST, before the removal below could touch
    // that file.
    if (fd < 0) return errno;
    int error = 0;
    for (std::span<const std::uint8_t> part : parts) {
        std::size_t done = 0;
        while (error == 0 && done < part.size()) {
            // _write counts in an int, so it is given at most INT_MAX bytes at a time.
            const std::size_t left = part.size() - done;
            const unsigned chunk = left > INT_MAX ? INT_MAX : static_cast<unsigned>(left);
            const int n = _write(fd, part.data() + done, chunk);
            if (n <= 0) {
                // A write of 0 bytes counts as an error, or the loop would never end.
                error = n < 0 ? errno : EIO;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    // The first error is kept. The close precedes the removal because Windows does not delete a
    // file the C runtime still holds open.
    if (_close(fd) != 0 && error == 0) error = errno;
    if (error != 0) _wremove(name.c_str());
    return error;
}

}  // namespace platform
