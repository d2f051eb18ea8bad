/*
 * Creates a folder with mkdir, the umask narrowing its 0777 permissions.
 */
#include <sys/stat.h>

#include "platform/files.h"

namespace platform {

void make_folder(const std::string& path) {
    (void)mkdir(path.c_str(), 0777);
}

}  // namespace platform
